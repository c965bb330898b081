/*
 * Keeps one registry key open over an in-memory copy of the whole file. `create` reads and parses
 * the file, finds or adds the key and remembers its index; queries and sets then work on that copy
 * alone, and `flush` writes the entire document back when it is dirty. Other keys and lines that
 * were not understood travel along in the document, so a rewrite keeps them.
 */
#include "platform/registry_file.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "platform/registry_file_io.hpp"
#include "platform/registry_text.hpp"
#include "platform/termination_signal.hpp"

namespace platform {
namespace {

constexpr std::string_view kRoot = "HKEY_CURRENT_USER\\";

}  // namespace

std::string defaultRegistryPath() {
    std::string base;
    const char* config = std::getenv("XDG_CONFIG_HOME");
    // A relative path is ignored, as an unset one is; the search goes on to HOME, the password
    // entry and last /tmp.
    if (config != nullptr && config[0] == '/') {
        base = config;
    } else {
        const char* home = std::getenv("HOME");
        if (home == nullptr || home[0] != '/') {
            const passwd* pw = ::getpwuid(::getuid());
            home = (pw != nullptr && pw->pw_dir != nullptr) ? pw->pw_dir : "/tmp";
        }
        base = std::string(home) + "/.config";
    }
    return base + "/gravemoor/registry.reg";
}

bool RegistryKey::create(const std::string& filePath, std::string_view keyPath, RegistryAccess access) {
    // Comes first because it may still flush the previous key, which needs the old path and
    // document.
    close();
    filePath_ = filePath;
    keyPath_ = std::string(kRoot) + std::string(keyPath);
    document_ = RegistryDocument{};
    error_.clear();
    access_ = access;
    notOurs_ = false;
    std::string text;
    const ReadResult read = readRegistryFile(filePath, text);
    notOurs_ = read == ReadResult::NotOurs;
    if (read == ReadResult::Read) {
        if (std::optional<RegistryDocument> parsed = parseRegistryText(text)) {
            document_ = std::move(*parsed);
        } else if (terminationRequested()) {
            access_ = RegistryAccess::Read;  // half read: nothing may be written from it
        } else {
            // An empty file is no REGEDIT4 text either, but it holds nothing worth keeping as
            // PATH.bad.
            notOurs_ = !text.empty();
        }
    }
    if (access_ == RegistryAccess::Write && !makeFolderOf(filePath, error_)) {
        return false;
    }
    // The size stands for "not found". With three keys, 3 means no match, and after the push_back
    // below it is the new key's index.
    keyIndex_ = document_.keys.size();
    for (std::size_t k = 0; k < document_.keys.size() && keyIndex_ == document_.keys.size(); ++k) {
        if (sameRegistryName(document_.keys[k].path, keyPath_)) {
            keyIndex_ = k;
        }
    }
    if (keyIndex_ == document_.keys.size()) {
        document_.keys.push_back(RegistryKeyData{keyPath_, {}, {}});
        // A new key alone makes the document dirty, so opening for Write creates it on disk at the
        // next flush or close.
        dirty_ = access_ == RegistryAccess::Write;
    }
    open_ = true;
    return true;
}

RegistryKeyData* RegistryKey::key() {
    return keyIndex_ < document_.keys.size() ? &document_.keys[keyIndex_] : nullptr;
}

const RegistryKeyData* RegistryKey::key() const {
    return const_cast<RegistryKey*>(this)->key();
}

bool RegistryKey::queryDword(std::string_view name, std::uint32_t& value) const {
    const RegistryKeyData* k = open_ ? key() : nullptr;
    if (k == nullptr) {
        return false;
    }
    for (const RegistryValue& v : k->values) {
        if (sameRegistryName(v.name, name)) {
            value = v.data;
            return true;
        }
    }
    return false;
}

bool RegistryKey::setDword(std::string_view name, std::uint32_t value) {
    RegistryKeyData* k = open_ ? key() : nullptr;
    if (k == nullptr) {
        return false;
    }
    // On a key open for Read the change stays in the copy: `flush` refuses it and `close` drops
    // it.
    dirty_ = true;
    // A value of another type under the same name gives way to the DWORD.
    std::erase_if(k->otherLines, [name](const std::string& line) {
        const std::optional<std::string> other = registryLineName(line);
        return other && sameRegistryName(*other, name);
    });
    for (RegistryValue& v : k->values) {
        if (sameRegistryName(v.name, name)) {
            v.data = value;
            return true;
        }
    }
    k->values.push_back(RegistryValue{std::string(name), value});
    return true;
}

bool RegistryKey::flush() {
    if (!open_ || !dirty_) {
        return true;
    }
    if (access_ != RegistryAccess::Write) {
        error_ = std::strerror(EBADF);
        return false;
    }
    if (!replaceRegistryFile(filePath_, formatRegistryText(document_), notOurs_, error_)) {
        return false;
    }
    dirty_ = false;
    // The file on disk is now ours; a later flush must not put it over the PATH.bad just kept.
    notOurs_ = false;
    return true;
}

void RegistryKey::close() {
    if (open_ && access_ == RegistryAccess::Write) {
        flush();
    }
    open_ = false;
    dirty_ = false;
    document_ = RegistryDocument{};
}

}  // namespace platform
