#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace media {

// The dialog's words, looked up by key in the text resource "CustomData" 474: a key line
// `#key#`, its value on the next line, anything else ignored. Values are single-byte text in
// Windows-1252; `%` in a value separates lines for callers that split it.
class TextTable {
  public:
    static constexpr std::size_t kMaxLines = 200;

    // Replaces the table with the lines of `data`: up to each LF, without CR, LF or zero bytes;
    // key lines get their inner ASCII capitals lowered. Lines past the 200th are ignored.
    void load(const std::uint8_t* data, std::size_t size);
    // Loads the resource "CustomData" `id`; a missing resource leaves an empty table (every lookup
    // then gives "").
    bool loadResource(std::uint32_t id);

    // The value of the first key line that matches `key` (any case), or "".
    std::string lookupText(std::string_view key) const;
    // The key's value, a blank, the number and `%`: "Gammakontrolle: 100%".
    std::string labelWithPercent(std::string_view key, int number) const;

    std::size_t count() const { return count_; }
    const std::string& line(std::size_t index) const { return lines_.at(index); }

  private:
    std::array<std::string, kMaxLines> lines_;
    std::size_t count_ = 0;
};

// The one table of the process, loaded at start-up.
TextTable& textTable();

// `value` cut at every `%` into exactly `n` pieces; text after the n-th piece is dropped, missing
// pieces are empty.
std::vector<std::string> splitText(std::string_view value, std::size_t n);

// The table's Windows-1252 bytes as UTF-8, for the window system and the toolkit.
std::string windows1252ToUtf8(std::string_view text);

}  // namespace media
