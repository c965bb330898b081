#include "app/xscreensaver_programs.hpp"

#include <charconv>
#include <vector>

namespace app {
namespace {

constexpr std::string_view kSeparator = "\\n";  // a backslash and an n, as the files write it
constexpr std::string_view kOurLine = "  GL: \t\t\t\tgravemoor --root\t\t\t    \\n";

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && isBlank(s.front())) {
        s.remove_prefix(1);
    }
    while (!s.empty() && isBlank(s.back())) {
        s.remove_suffix(1);
    }
    return s;
}

// A text as lines without their '\n'; `endsInNewline` says whether the last one had one.
struct Lines {
    std::vector<std::string> lines;
    bool endsInNewline = true;

    explicit Lines(std::string_view text) {
        while (!text.empty()) {
            const std::size_t end = text.find('\n');
            lines.emplace_back(text.substr(0, end));
            if (end == std::string_view::npos) {
                endsInNewline = false;
                break;
            }
            text.remove_prefix(end + 1);
        }
    }
    std::string joined() const {
        std::string text;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            text += lines[i];
            if (i + 1 < lines.size() || endsInNewline) {
                text += '\n';
            }
        }
        return text;
    }
};

// A line continues when it ends in a backslash that is not itself escaped: "\\\\" is one
// backslash, as X resources read it.
bool continues(std::string_view line) {
    std::size_t run = 0;
    while (run < line.size() && line[line.size() - 1 - run] == '\\') {
        ++run;
    }
    return run % 2 == 1;
}

// Where the next "\n" that separates entries begins, escaped backslashes skipped; npos for none.
std::size_t findSeparator(std::string_view value) {
    for (std::size_t i = 0; i + 1 < value.size(); ++i) {
        if (value[i] == '\\') {
            if (value[i + 1] == 'n') {
                return i;
            }
            ++i;
        }
    }
    return std::string_view::npos;
}

bool endsWithSeparator(std::string_view value) {
    std::size_t end = 0;
    for (std::size_t at; (at = findSeparator(value.substr(end))) != std::string_view::npos;) {
        end += at + kSeparator.size();
    }
    return end == value.size();
}

// The value part of a line of the resource: after the name on its first line, without the
// backslash that continues it.
std::string_view valueOf(std::string_view line, bool head, std::string_view name) {
    if (head) {
        // Only a backslash right before the line's end continues it, as X resources read it.
        line.remove_prefix(line.find(name) + name.size());
    }
    if (continues(line)) {
        line.remove_suffix(1);
    }
    return line;
}

// Where the resource `name` ("programs:" or "*programs:") stands: its first and last line.
struct Resource {
    std::size_t first = 0;
    std::size_t last = 0;
};

std::optional<Resource> findResource(const Lines& text, std::string_view name) {
    for (std::size_t i = 0; i < text.lines.size(); ++i) {
        if (!trimmed(text.lines[i]).starts_with(name)) {
            continue;
        }
        Resource r{i, i};
        while (continues(text.lines[r.last]) && r.last + 1 < text.lines.size()) {
            ++r.last;
        }
        return r;
    }
    return std::nullopt;
}

constexpr std::string_view kUserName = "programs:";

// One entry of the list, with the lines it was written on.
struct Entry {
    std::string text;
    std::size_t firstLine = 0;
    std::size_t lastLine = 0;
};

std::vector<Entry> entriesOf(const Lines& text, const Resource& r) {
    std::vector<Entry> entries;
    Entry current;
    bool started = false;
    for (std::size_t i = r.first; i <= r.last; ++i) {
        std::string_view value = valueOf(text.lines[i], i == r.first, kUserName);
        while (!value.empty()) {
            const std::size_t end = findSeparator(value);
            const std::string_view part = value.substr(0, end);
            if (!started && !trimmed(part).empty()) {
                current.firstLine = i;
                started = true;
            }
            current.text += part;
            current.lastLine = i;
            if (end == std::string_view::npos) {
                break;
            }
            // Blank entries are no hacks: they take no index.
            if (!trimmed(current.text).empty()) {
                entries.push_back(current);
            }
            current = Entry{};
            started = false;
            value.remove_prefix(end + kSeparator.size());
        }
    }
    if (!trimmed(current.text).empty()) {
        entries.push_back(current);
    }
    return entries;
}

// Lines [first, last] hold nothing but this entry.
bool ownsItsLines(const std::vector<Entry>& entries, std::size_t index, const Resource& r) {
    const Entry& e = entries[index];
    if (e.firstLine == r.first) {
        return false;  // the line that names the resource stays
    }
    const bool before = index > 0 && entries[index - 1].lastLine >= e.firstLine;
    const bool after = index + 1 < entries.size() && entries[index + 1].firstLine <= e.lastLine;
    return !before && !after;
}

std::optional<std::size_t> selectedLine(const Lines& text, long& value) {
    for (std::size_t i = 0; i < text.lines.size(); ++i) {
        const std::string_view line = trimmed(text.lines[i]);
        if (!line.starts_with("selected:")) {
            continue;
        }
        const std::string_view number = trimmed(line.substr(9));
        const auto [ptr, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
        if (ec == std::errc() && ptr == number.data() + number.size()) {
            return i;
        }
    }
    return std::nullopt;
}

void setSelected(Lines& text, std::size_t line, long value) {
    std::string& s = text.lines[line];
    std::size_t end = s.size();
    while (end > 0 && isBlank(s[end - 1])) {
        --end;
    }
    std::size_t begin = end;
    while (begin > 0 && (s[begin - 1] == '-' || (s[begin - 1] >= '0' && s[begin - 1] <= '9'))) {
        --begin;
    }
    s.replace(begin, end - begin, std::to_string(value));
}

}  // namespace

bool entryRunsGravemoor(std::string_view entry) {
    entry = trimmed(entry);
    if (entry.starts_with('-')) {
        entry = trimmed(entry.substr(1));
    }
    // A visual such as "GL:" is a first word ending in a colon.
    const std::size_t word = entry.find_first_of(" \t");
    if (const std::string_view first = entry.substr(0, word); first.size() > 1 && first.back() == ':') {
        entry = word == std::string_view::npos ? std::string_view{} : trimmed(entry.substr(word));
    }
    if (entry.starts_with('"')) {
        const std::size_t close = entry.find('"', 1);
        entry = close == std::string_view::npos ? std::string_view{} : trimmed(entry.substr(close + 1));
    }
    std::string_view command = entry.substr(0, entry.find_first_of(" \t"));
    if (const std::size_t slash = command.rfind('/'); slash != std::string_view::npos) {
        command.remove_prefix(slash + 1);
    }
    return command == "gravemoor";
}

std::optional<std::string> systemProgramsResource(std::string_view appDefaults) {
    const Lines text(appDefaults);
    const std::optional<Resource> r = findResource(text, "*programs:");
    if (!r) {
        return std::nullopt;
    }
    std::string out;
    for (std::size_t i = r->first; i <= r->last; ++i) {
        std::string_view line = text.lines[i];
        if (i == r->first) {
            line = trimmed(line).substr(1);  // "*programs:" is "programs:" in a user's file
        }
        out += line;
        out += '\n';
    }
    return out;
}

ProgramsEdit addOurEntry(std::string_view userFile, std::string_view systemPrograms) {
    ProgramsEdit edit;
    Lines text(userFile);
    std::optional<Resource> r = findResource(text, kUserName);
    if (!r) {
        std::string withList(userFile);
        if (!withList.empty() && withList.back() != '\n') {
            withList += '\n';
        }
        withList += systemPrograms.empty() ? std::string("programs:\n") : std::string(systemPrograms);
        edit = addOurEntry(withList, systemPrograms);
        edit.copiedSystemList = true;
        return edit;
    }
    for (const Entry& e : entriesOf(text, *r)) {
        if (entryRunsGravemoor(e.text)) {
            edit.outcome = ProgramsEdit::Outcome::AlreadyListed;
            return edit;
        }
    }
    // A blank line may end the list; the new entry goes before it.
    std::size_t last = r->last;
    const bool blankEnd = last > r->first && trimmed(text.lines[last]).empty();
    if (blankEnd) {
        --last;
    }
    // An entry left open at the end of the list (no "\n" after it, on this line or before) gets
    // its separator, or the new entry would run on into it.
    std::string whole;
    for (std::size_t i = r->first; i <= last; ++i) {
        whole += valueOf(text.lines[i], i == r->first, kUserName);
    }
    const std::string_view value = trimmed(whole);
    const bool separated = endsWithSeparator(value);
    std::string& end = text.lines[last];
    if (continues(end)) {
        end.pop_back();
    }
    if (!separated) {
        end += kSeparator;
    }
    end += '\\';
    std::string ours(kOurLine);
    if (blankEnd) {
        ours += '\\';
    }
    text.lines.insert(text.lines.begin() + static_cast<std::ptrdiff_t>(last) + 1, ours);
    if (last + 1 == text.lines.size() - 1 && !text.endsInNewline) {
        text.endsInNewline = true;
    }
    edit.outcome = ProgramsEdit::Outcome::Changed;
    edit.text = text.joined();
    return edit;
}

ProgramsEdit removeOurEntries(std::string_view userFile) {
    ProgramsEdit edit;
    Lines text(userFile);
    const std::optional<Resource> r = findResource(text, kUserName);
    if (!r) {
        return edit;
    }
    const std::vector<Entry> entries = entriesOf(text, *r);
    long selected = 0;
    const std::optional<std::size_t> selectedAt = selectedLine(text, selected);
    long newSelected = selected;
    std::vector<std::size_t> dropLines;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (!entryRunsGravemoor(entries[i].text)) {
            continue;
        }
        edit.outcome = ProgramsEdit::Outcome::Changed;
        if (static_cast<long>(i) == selected) {
            newSelected = -1;
        } else if (static_cast<long>(i) < selected && newSelected >= 0) {
            --newSelected;
        }
        if (ownsItsLines(entries, i, *r)) {
            for (std::size_t line = entries[i].firstLine; line <= entries[i].lastLine; ++line) {
                dropLines.push_back(line);
            }
        } else if (entries[i].firstLine == entries[i].lastLine) {
            // Sharing its line: only its text and its separator go.
            std::string& line = text.lines[entries[i].firstLine];
            const std::size_t at = line.find(entries[i].text);
            if (at != std::string::npos) {
                std::size_t length = entries[i].text.size();
                if (line.compare(at + length, kSeparator.size(), kSeparator) == 0) {
                    length += kSeparator.size();
                }
                line.erase(at, length);
            }
        }
    }
    if (edit.outcome != ProgramsEdit::Outcome::Changed) {
        return edit;
    }
    const bool lastGoes = !dropLines.empty() && dropLines.back() == r->last;
    for (auto it = dropLines.rbegin(); it != dropLines.rend(); ++it) {
        text.lines.erase(text.lines.begin() + static_cast<std::ptrdiff_t>(*it));
    }
    if (lastGoes) {
        // The line before the list's old end is its end now: nothing may continue it.
        std::size_t end = r->last - dropLines.size();
        if (continues(text.lines[end])) {
            text.lines[end].pop_back();
        }
    }
    if (selectedAt && newSelected != selected) {
        std::size_t line = *selectedAt;
        for (std::size_t dropped : dropLines) {
            line -= dropped < *selectedAt ? 1 : 0;
        }
        setSelected(text, line, newSelected);
    }
    edit.text = text.joined();
    return edit;
}

}  // namespace app
