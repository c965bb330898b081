#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The settings registry of a Windows user, kept as a REGEDIT4 text file of DWORD values:
//
//   REGEDIT4
//
//   [HKEY_CURRENT_USER\Software\Some Company\Some Product]
//   "Name"=dword:0000000a
//
// Key paths and value names compare without regard to ASCII case, as in the registry.

struct RegistryValue {
    std::string name;
    std::uint32_t data = 0;
};

struct RegistryKeyData {
    std::string path;  // with its root, e.g. "HKEY_CURRENT_USER\\Software\\..."
    std::vector<RegistryValue> values;
    // The section's lines that are not DWORD values (comments, values of other types), as they
    // stand: a rewrite keeps them.
    std::vector<std::string> otherLines;
};

struct RegistryDocument {
    std::vector<std::string> otherLines;  // before the first key
    std::vector<RegistryKeyData> keys;
};

// Reads the file value by value: a line it does not understand costs only itself and is kept
// among the other lines. Nullopt only for a text that is not REGEDIT4 at all.
std::optional<RegistryDocument> parseRegistryText(std::string_view text);
std::string formatRegistryText(const RegistryDocument& document);

// ${XDG_CONFIG_HOME:-$HOME/.config}/gravemoor/registry.reg
std::string defaultRegistryPath();

enum class RegistryAccess { Read, Write };

// One open key of the registry file, with the calls the settings code makes of a registry key.
// Only a key opened for Write ever writes, in `flush` (or `close`): a new file is written next
// to the old one, synced and renamed over it, so the file on disk is always either the old or
// the new one, whole. The new file keeps the old one's mode, a symlink's target is what is
// replaced, and a file that was not this format at all is kept aside as PATH.bad first.
class RegistryKey {
  public:
    RegistryKey() = default;
    RegistryKey(const RegistryKey&) = delete;
    RegistryKey& operator=(const RegistryKey&) = delete;
    ~RegistryKey() { close(); }

    // Opens `keyPath` (below HKEY_CURRENT_USER) in the file, creating the key when it is absent.
    // A file that is missing, unreadable, not a regular file or not this format holds no values.
    // Fails only for Write when the folder of the file cannot be made (`error` says why).
    bool create(const std::string& filePath, std::string_view keyPath, RegistryAccess access);
    bool isOpen() const { return open_; }

    bool queryDword(std::string_view name, std::uint32_t& value) const;
    bool setDword(std::string_view name, std::uint32_t value);

    // Writes the file if anything changed since it was read. False when the write failed (the
    // old file is then untouched, and `error` says why) or the key is open for Read only.
    bool flush();
    void close();
    // Why the last create or flush failed, as the system puts it ("Is a directory").
    const std::string& error() const { return error_; }

  private:
    RegistryKeyData* key();
    const RegistryKeyData* key() const;

    std::string filePath_;
    std::string keyPath_;
    RegistryDocument document_;
    std::size_t keyIndex_ = 0;  // of the open key in `document_`
    std::string error_;
    RegistryAccess access_ = RegistryAccess::Read;
    bool open_ = false;
    bool dirty_ = false;
    bool notOurs_ = false;  // a file was there that could not be read as ours
};

// Called after the new file is complete and synced, just before it replaces the old one; lets a
// test stop a writer at the worst moment. Null for none.
using RegistryReplaceHook = void (*)(const char* temporaryPath);
void setRegistryReplaceHook(RegistryReplaceHook hook);

}  // namespace platform
