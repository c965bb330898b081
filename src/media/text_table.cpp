/*
 * Turns a block of single-byte text into an indexed list of lines and answers lookups by scanning
 * it for a key line and returning the line after it. Loading comes first, since an empty list
 * answers every lookup with an empty string. Values stay in Windows-1252 throughout; cutting them
 * at `%` and converting them to UTF-8 are separate steps left to the caller.
 */
#include "media/text_table.hpp"

#include "media/resources.hpp"
#include "platform/ascii.hpp"

namespace media {
namespace {

using platform::lowerAscii;

// Windows-1252 bytes 0x80..0x9F; the five it leaves undefined become U+FFFD.
constexpr char16_t kHighControls[32] = {
    0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD, 0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178,
};

// Stops at three bytes, enough for the callers' values, which never exceed 0xFFFF. The euro sign
// 0x20AC becomes E2 82 AC.
void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

}  // namespace

void TextTable::load(const std::uint8_t* data, std::size_t size) {
    count_ = 0;
    for (std::string& l : lines_) {
        l.clear();
    }
    std::size_t pos = 0;
    // Blank lines take a slot too, so a key followed by one has an empty value. A last line
    // without LF is still stored.
    while (pos < size && count_ < kMaxLines) {
        std::string line;
        while (pos < size) {
            const char c = static_cast<char>(data[pos++]);
            if (c == '\n') {
                break;
            }
            if (c != '\r' && c != '\0') {
                line.push_back(c);
            }
        }
        if (!line.empty() && line.front() == '#') {
            // Starts after the leading `#` and leaves out the last character, normally the closing
            // `#`; a lone `#` skips the loop.
            for (std::size_t i = 1; i + 1 < line.size(); ++i) {
                line[i] = lowerAscii(line[i]);
            }
        }
        lines_[count_++] = std::move(line);
    }
}

bool TextTable::loadResource(std::uint32_t id) {
    ResourceView view;
    if (!findResource("CustomData", id, view)) {
        load(nullptr, 0);
        return false;
    }
    load(view.data, view.size);
    return true;
}

std::string TextTable::lookupText(std::string_view key) const {
    std::string wanted(key);
    for (char& c : wanted) {
        c = lowerAscii(c);
    }
    // The last line can be no key: nothing follows it. The length rule lets `#none#` answer for
    // "none" but keeps a longer key that merely starts the same way from answering.
    for (std::size_t i = 0; i + 1 < count_; ++i) {
        const std::string& l = lines_[i];
        // The size test also keeps `l[1 + j]` below within the line.
        if (l.empty() || l.front() != '#' || l.size() < 1 + wanted.size()) {
            continue;
        }
        const std::size_t difference =
            l.size() > wanted.size() ? l.size() - wanted.size() : wanted.size() - l.size();
        if (difference > 2) {
            continue;
        }
        bool same = true;
        for (std::size_t j = 0; j < wanted.size() && same; ++j) {
            same = lowerAscii(l[1 + j]) == wanted[j];
        }
        if (same) {
            return lines_[i + 1];
        }
    }
    return {};
}

// A missing key still yields the blank, the number and the sign, as in " 100%".
std::string TextTable::labelWithPercent(std::string_view key, int number) const {
    return lookupText(key) + " " + std::to_string(number) + "%";
}

TextTable& textTable() {
    static TextTable table;
    return table;
}

std::vector<std::string> splitText(std::string_view value, std::size_t n) {
    std::vector<std::string> pieces(n);
    std::size_t index = 0;
    for (char c : value) {
        // With n = 2, "a%b%c" gives "a" and "b": the second `%` raises the index to 2 and the next
        // character ends the loop.
        if (index >= n) {
            break;
        }
        if (c == '%') {
            ++index;
        } else {
            pieces[index].push_back(c);
        }
    }
    return pieces;
}

std::string windows1252ToUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char ch : text) {
        // Plain char may be signed; unsigned keeps bytes from 0x80 up positive for the range test
        // and the table index.
        const auto b = static_cast<unsigned char>(ch);
        if (b >= 0x80 && b < 0xA0) {
            appendUtf8(out, kHighControls[b - 0x80]);
        } else {
            // Outside 0x80..0x9F the byte equals its code point, so 0xE4 becomes C3 A4.
            appendUtf8(out, b);
        }
    }
    return out;
}

}  // namespace media
