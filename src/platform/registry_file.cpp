#include "platform/registry_file.hpp"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace platform {
namespace {

constexpr std::string_view kHeader = "REGEDIT4";
constexpr std::string_view kRoot = "HKEY_CURRENT_USER\\";
constexpr std::string_view kDwordPrefix = "=dword:";
// Far beyond any settings file; a bigger one is not ours.
constexpr off_t kMaxFileSize = 1 << 20;

RegistryReplaceHook replaceHook = nullptr;

char lowerAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool sameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (lowerAscii(a[i]) != lowerAscii(b[i])) {
            return false;
        }
    }
    return true;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    c = lowerAscii(c);
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    return -1;
}

// "Name"=dword:0000000a, with \" and \\ escapes in the name as regedit writes them.
bool parseValueLine(std::string_view line, RegistryValue& out) {
    if (line.empty() || line[0] != '"') {
        return false;
    }
    std::string name;
    std::size_t i = 1;
    for (;; ++i) {
        if (i >= line.size()) {
            return false;
        }
        const char c = line[i];
        if (c == '"') {
            break;
        }
        if (c == '\\') {
            if (i + 1 >= line.size() || (line[i + 1] != '"' && line[i + 1] != '\\')) {
                return false;
            }
            name.push_back(line[++i]);
        } else {
            name.push_back(c);
        }
    }
    std::string_view rest = line.substr(i + 1);
    if (rest.substr(0, kDwordPrefix.size()) != kDwordPrefix) {
        return false;
    }
    rest.remove_prefix(kDwordPrefix.size());
    if (rest.size() != 8) {
        return false;
    }
    std::uint32_t value = 0;
    for (char c : rest) {
        const int d = hexDigit(c);
        if (d < 0) {
            return false;
        }
        value = (value << 4) | static_cast<std::uint32_t>(d);
    }
    out.name = std::move(name);
    out.data = value;
    return true;
}

std::string escapeName(std::string_view name) {
    std::string out;
    for (char c : name) {
        if (c == '"' || c == '\\') {
            out.push_back('\\');
        }
        out.push_back(c);
    }
    return out;
}

enum class ReadResult { Missing, Damaged, Read };

ReadResult readFile(const std::string& path, std::string& text) {
    int fd;
    do {
        fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        return errno == ENOENT ? ReadResult::Missing : ReadResult::Damaged;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > kMaxFileSize) {
        ::close(fd);
        return ReadResult::Damaged;
    }
    text.clear();
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            ::close(fd);
            return ReadResult::Damaged;
        }
        if (n == 0) {
            break;
        }
        text.append(buffer, static_cast<std::size_t>(n));
        if (text.size() > static_cast<std::size_t>(kMaxFileSize)) {
            ::close(fd);
            return ReadResult::Damaged;
        }
    }
    ::close(fd);
    return ReadResult::Read;
}

bool writeAll(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t n = ::write(fd, text.data(), text.size());
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        text.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// New file beside the old one, synced, then renamed over it: a crash at any point leaves either
// the old file or the new one, never a mixture.
bool replaceFile(const std::string& path, std::string_view text) {
    const std::filesystem::path target(path);
    std::error_code ec;
    if (target.has_parent_path()) {
        std::filesystem::create_directories(target.parent_path(), ec);
    }
    std::string temporary = path + ".XXXXXX";
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    bool ok = writeAll(fd, text) && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    if (ok && replaceHook != nullptr) {
        replaceHook(temporary.c_str());
    }
    if (!ok || ::rename(temporary.c_str(), path.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    // Make the rename itself durable.
    const std::string folder = target.has_parent_path() ? target.parent_path().string() : std::string(".");
    const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return true;
}

}  // namespace

std::optional<RegistryDocument> parseRegistryText(std::string_view text) {
    if (text.empty() || text.back() != '\n') {
        return std::nullopt;
    }
    constexpr std::size_t kNoKey = static_cast<std::size_t>(-1);
    RegistryDocument document;
    std::size_t current = kNoKey;
    bool first = true;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end + 1);
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        if (first) {
            if (line != kHeader) {
                return std::nullopt;
            }
            first = false;
            continue;
        }
        if (line.empty()) {
            continue;
        }
        if (line.front() == '[') {
            if (line.size() < 3 || line.back() != ']') {
                return std::nullopt;
            }
            const std::string_view path = line.substr(1, line.size() - 2);
            current = document.keys.size();
            for (std::size_t k = 0; k < document.keys.size(); ++k) {
                if (sameName(document.keys[k].path, path)) {
                    current = k;  // a key given twice goes on where it stands
                }
            }
            if (current == document.keys.size()) {
                document.keys.push_back(RegistryKeyData{std::string(path), {}});
            }
            continue;
        }
        RegistryValue value;
        if (current == kNoKey || !parseValueLine(line, value)) {
            return std::nullopt;
        }
        std::vector<RegistryValue>& values = document.keys[current].values;
        bool replaced = false;
        for (RegistryValue& v : values) {
            if (sameName(v.name, value.name)) {
                v.data = value.data;  // the later line wins, as an import would have it
                replaced = true;
            }
        }
        if (!replaced) {
            values.push_back(std::move(value));
        }
    }
    if (first) {
        return std::nullopt;
    }
    return document;
}

std::string formatRegistryText(const RegistryDocument& document) {
    std::string out(kHeader);
    out += '\n';
    for (const RegistryKeyData& key : document.keys) {
        out += "\n[";
        out += key.path;
        out += "]\n";
        for (const RegistryValue& v : key.values) {
            char hex[9];
            std::snprintf(hex, sizeof hex, "%08x", v.data);
            out += '"';
            out += escapeName(v.name);
            out += '"';
            out += kDwordPrefix;
            out += hex;
            out += '\n';
        }
    }
    return out;
}

std::string defaultRegistryPath() {
    std::string base;
    const char* config = std::getenv("XDG_CONFIG_HOME");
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
    close();
    filePath_ = filePath;
    keyPath_ = std::string(kRoot) + std::string(keyPath);
    document_ = RegistryDocument{};
    std::string text;
    const ReadResult read = readFile(filePath, text);
    bool damaged = read == ReadResult::Damaged;
    if (read == ReadResult::Read) {
        if (std::optional<RegistryDocument> parsed = parseRegistryText(text)) {
            document_ = std::move(*parsed);
        } else {
            damaged = true;
        }
    }
    if (access == RegistryAccess::Write) {
        std::error_code ec;
        const std::filesystem::path folder = std::filesystem::path(filePath).parent_path();
        if (!folder.empty() && !std::filesystem::is_directory(folder, ec)) {
            std::filesystem::create_directories(folder, ec);
            if (!std::filesystem::is_directory(folder, ec)) {
                return false;
            }
        }
    }
    if (key() == nullptr) {
        document_.keys.push_back(RegistryKeyData{keyPath_, {}});
        // Creating the key makes a new file, but never replaces a damaged one just by looking:
        // only a real write does that.
        dirty_ = !damaged;
    }
    open_ = true;
    return true;
}

RegistryKeyData* RegistryKey::key() {
    for (RegistryKeyData& k : document_.keys) {
        if (sameName(k.path, keyPath_)) {
            return &k;
        }
    }
    return nullptr;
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
        if (sameName(v.name, name)) {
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
    dirty_ = true;
    for (RegistryValue& v : k->values) {
        if (sameName(v.name, name)) {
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
    if (!replaceFile(filePath_, formatRegistryText(document_))) {
        return false;
    }
    dirty_ = false;
    return true;
}

void RegistryKey::close() {
    if (open_) {
        flush();
    }
    open_ = false;
    dirty_ = false;
    document_ = RegistryDocument{};
}

void setRegistryReplaceHook(RegistryReplaceHook hook) {
    replaceHook = hook;
}

}  // namespace platform
