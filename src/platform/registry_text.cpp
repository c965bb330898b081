/*
 * Turns REGEDIT4 text into a RegistryDocument and back. `parseRegistryText` cuts the text into
 * lines and feeds them to a DocumentBuilder, which files each one under the key named last: DWORD
 * lines become values, other non-empty lines are kept as text. Names are matched through folded
 * copies, while the document keeps the first spelling seen. `formatRegistryText` writes each key's
 * values ahead of its other lines, so the original order within a section is not kept.
 */
#include "platform/registry_text.hpp"

#include <cstdio>
#include <unordered_map>

#include "platform/ascii.hpp"
#include "platform/registry_file.hpp"
#include "platform/termination_signal.hpp"

namespace platform {
namespace {

constexpr std::string_view kHeader = "REGEDIT4";
constexpr std::string_view kDwordPrefix = "=dword:";
// A termination signal is looked at this often while a (possibly huge) text is read.
constexpr std::size_t kLinesBetweenSignalChecks = 4096;

// Gives -1 for anything but a hex digit, which makes `parseValueLine` refuse the whole line.
int hexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    c = lowerAscii(c);
    return (c >= 'a' && c <= 'f') ? c - 'a' + 10 : -1;
}

// The name in quotes at the start of `line`, with \" and \\ escapes as regedit writes them;
// `end` is set just past the closing quote.
std::optional<std::string> quotedName(std::string_view line, std::size_t& end) {
    if (line.empty() || line[0] != '"') {
        return std::nullopt;
    }
    std::string name;
    for (std::size_t i = 1; i < line.size(); ++i) {
        const char c = line[i];
        if (c == '"') {
            end = i + 1;
            return name;
        }
        if (c == '\\') {
            // Any other escape, or a backslash at the very end, refuses the name, so the line is
            // kept as text. For a valid one the index steps onto the escaped character, which is
            // then added without being taken as a closing quote.
            if (i + 1 >= line.size() || (line[i + 1] != '"' && line[i + 1] != '\\')) {
                return std::nullopt;
            }
            ++i;
        }
        name.push_back(line[i]);
    }
    return std::nullopt;
}

// "Name"=dword:a: one to eight hex digits, as regedit accepts them.
bool parseValueLine(std::string_view line, RegistryValue& out) {
    std::size_t end = 0;
    std::optional<std::string> name = quotedName(line, end);
    if (!name) {
        return false;
    }
    std::string_view rest = line.substr(end);
    if (rest.substr(0, kDwordPrefix.size()) != kDwordPrefix) {
        return false;
    }
    rest.remove_prefix(kDwordPrefix.size());
    // Eight digits fill 32 bits exactly, so the shifts below never push one out.
    if (rest.empty() || rest.size() > 8) {
        return false;
    }
    std::uint32_t value = 0;
    for (char c : rest) {
        const int d = hexDigit(c);
        if (d < 0) {
            return false;
        }
        // "1f" gives 1 first, then 16 | 15 = 31.
        value = (value << 4) | static_cast<std::uint32_t>(d);
    }
    // `out` is written only once the whole line has been accepted.
    out.name = std::move(*name);
    out.data = value;
    return true;
}

// The reverse of `quotedName`: an unescaped quote in a name would end it early at the next read.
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

std::string_view takeLine(std::string_view& text) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // Without a newline the rest of the text is the last line, and emptying `text` ends the
    // caller's loop.
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    // Lets files with CRLF line ends match the header and the closing bracket; they are written
    // back with plain newlines.
    while (!line.empty() && line.back() == '\r') {
        line.remove_suffix(1);
    }
    return line;
}

// Builds the document with every key and value found through an index, so reading stays linear
// in the size of the file.
class DocumentBuilder {
  public:
    void key(std::string_view path) {
        // A path seen before, in whatever ASCII case, continues its earlier section instead of
        // adding a second one.
        const auto [at, added] = keys_.try_emplace(foldRegistryName(path), document_.keys.size());
        if (added) {
            document_.keys.push_back(RegistryKeyData{std::string(path), {}, {}});
        }
        current_ = at->second;
    }

    void line(std::string_view line) {
        RegistryValue value;
        // Before the first key there is no section to hold a value, so even a DWORD line stays
        // text.
        if (current_ == kNoKey) {
            document_.otherLines.emplace_back(line);
        } else if (!parseValueLine(line, value)) {
            document_.keys[current_].otherLines.emplace_back(line);
        } else {
            std::vector<RegistryValue>& values = document_.keys[current_].values;
            // One index for the values of every key: the key's number, a NUL, the folded name.
            std::string indexName = std::to_string(current_);
            // The NUL keeps number and name apart: key 1 with name "2x" and key 12 with name "x"
            // would otherwise both give "12x".
            indexName.push_back('\0');
            indexName += foldRegistryName(value.name);
            const auto [at, added] = values_.try_emplace(std::move(indexName), values.size());
            if (added) {
                values.push_back(std::move(value));
            } else {
                values[at->second].data = value.data;  // the later line wins, as an import has it
            }
        }
    }

    RegistryDocument take() { return std::move(document_); }

  private:
    static constexpr std::size_t kNoKey = static_cast<std::size_t>(-1);
    RegistryDocument document_;
    std::unordered_map<std::string, std::size_t> keys_;
    std::unordered_map<std::string, std::size_t> values_;
    std::size_t current_ = kNoKey;
};

}  // namespace

// Has to agree with `foldRegistryName`: the builder merges names by their folded form, while
// RegistryKey looks them up with this comparison.
bool sameRegistryName(std::string_view a, std::string_view b) {
    return equalsIgnoringAsciiCase(a, b);
}

std::string foldRegistryName(std::string_view name) {
    std::string out(name);
    for (char& c : out) {
        c = lowerAscii(c);
    }
    return out;
}

// Needs a '=' right after the closing quote, so a comment names nothing, while "Name"="text" gives
// Name. `setDword` relies on this to find the lines its DWORD replaces.
std::optional<std::string> registryLineName(std::string_view line) {
    std::size_t end = 0;
    std::optional<std::string> name = quotedName(line, end);
    if (!name || end >= line.size() || line[end] != '=') {
        return std::nullopt;
    }
    return name;
}

std::optional<RegistryDocument> parseRegistryText(std::string_view text) {
    if (takeLine(text) != kHeader) {
        return std::nullopt;
    }
    DocumentBuilder builder;
    for (std::size_t count = 1; !text.empty(); ++count) {
        // A saver asked to end while it reads must not make the session wait for it.
        if (count % kLinesBetweenSignalChecks == 0 && terminationRequested()) {
            // The same result as for a foreign format, so `RegistryKey::create` asks
            // `terminationRequested` again to tell the two apart.
            return std::nullopt;
        }
        const std::string_view line = takeLine(text);
        if (line.empty()) {
            continue;
        }
        // Three characters are the least that hold a path: "[]" stays text, and "[ab]" gives "ab".
        if (line.front() == '[' && line.size() >= 3 && line.back() == ']') {
            builder.key(line.substr(1, line.size() - 2));
        } else {
            builder.line(line);
        }
    }
    return builder.take();
}

std::string formatRegistryText(const RegistryDocument& document) {
    std::string out(kHeader);
    out += '\n';
    const auto addLines = [&out](const std::vector<std::string>& lines) {
        for (const std::string& line : lines) {
            out += line;
            out += '\n';
        }
    };
    // The blank lines written here and before each key are skipped on reading, so they do not pile
    // up over rewrites.
    if (!document.otherLines.empty()) {
        out += '\n';
        addLines(document.otherLines);
    }
    for (const RegistryKeyData& key : document.keys) {
        out += "\n[";
        out += key.path;
        out += "]\n";
        for (const RegistryValue& v : key.values) {
            // Eight digits and the closing NUL; 10 becomes 0000000a.
            char hex[9];
            std::snprintf(hex, sizeof hex, "%08x", v.data);
            out += '"';
            out += escapeName(v.name);
            out += '"';
            out += kDwordPrefix;
            out += hex;
            out += '\n';
        }
        addLines(key.otherLines);
    }
    return out;
}

}  // namespace platform
