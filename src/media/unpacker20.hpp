#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "media/decode_table.hpp"

namespace media {

inline constexpr std::uint32_t kWindowSize = 0x100000;  // 1 MiB, whatever the entry's dictionary bits say
inline constexpr std::uint32_t kWindowMask = kWindowSize - 1;

// The predictor of one audio channel.
struct AudioChannelState {
    int k1 = 0, k2 = 0, k3 = 0, k4 = 0, k5 = 0;
    int d1 = 0, d2 = 0, d3 = 0, d4 = 0;
    int lastDelta = 0;
    std::array<std::uint32_t, 11> dif{};
    std::uint32_t byteCount = 0;
    int lastChar = 0;
};

// The version-20 decompressor: LZ77 over a 1 MiB window with Huffman-coded symbols, plus the
// audio mode. One object carries the state from entry to entry of a solid archive.
class Unpacker20 {
  public:
    // Allocates the window and the input buffer; throws std::bad_alloc when memory is short.
    Unpacker20();

    // Decodes one entry's `packed` bytes towards `unpackedSize` bytes. `output`, the requested
    // entry's bytes, grows as the window is flushed into it, never beyond `unpackedSize` (a claim
    // costs no memory until the data back it), while `produced` counts up; null when the entry is
    // decoded only so that a solid successor finds its state. `solid` continues the previous
    // entry's window, tables and distances.
    // Returns false when the data ran out before the entry was complete: the decoder would
    // otherwise go on decoding bits that are not there.
    bool decompress(std::span<const std::uint8_t> packed, std::uint32_t unpackedSize,
                    std::vector<std::uint8_t>* output, std::uint32_t& produced, bool solid);

  private:
    // The packed data pass through an 8 KiB buffer; these positions trigger its refill. Between
    // two checks the decoder takes at most: a main-loop step 64 bits (one load of 8 bytes), a
    // table header 80 bits, one table code 22 bits; other peeks read 4 bytes from the position.
    static constexpr std::uint32_t kInputSize = 8192;
    static constexpr std::uint32_t kInputKeep = 32;
    static constexpr std::uint32_t kRefillMain = 8162;
    static constexpr std::uint32_t kRefillTableStart = 8167;
    static constexpr std::uint32_t kRefillTableCode = 8187;
    static constexpr std::uint32_t kInputPadding = 8;
    static_assert(kRefillTableCode + (22 + 7) / 8 + 4 <= kInputSize + kInputPadding);
    static_assert(kRefillTableStart + (80 + 7) / 8 <= kRefillTableCode + (22 + 7) / 8);
    static_assert(kRefillMain + 8 + 8 <= kInputSize);

    static constexpr std::uint32_t kLiteralSymbols = 298;  // LD: literals, lengths, repeats, table reads
    static constexpr std::uint32_t kDistanceSymbols = 48;  // DD
    static constexpr std::uint32_t kRepeatSymbols = 28;    // RD
    static constexpr std::uint32_t kLzTableSize = kLiteralSymbols + kDistanceSymbols + kRepeatSymbols;
    static constexpr std::uint32_t kAudioTableSize = 257;
    static_assert(kLiteralSymbols == DecodeTable::kMaxSymbols);
    static constexpr std::uint32_t kMaxTableSize = kAudioTableSize * 4;

    void resetState();
    void startInput(std::span<const std::uint8_t> packed);
    void refillInput();
    // Refills when the position is due; false when bits beyond the packed data were consumed.
    bool serviceInput();
    void updateGuard();
    std::uint32_t peekBits() const;
    void consumeBits(std::uint32_t n);
    std::uint32_t getBits(std::uint32_t n);
    std::uint32_t decodeSymbol(const DecodeTable& table);

    void readTables();
    std::uint8_t decodeAudio(int delta);
    void flush();

    // The two decoding loops; each returns when the entry is complete, decoding stopped, the
    // input ran out (false) or a table read switched the mode.
    bool runLz(std::int64_t& remaining);
    bool runAudio(std::int64_t& remaining);

    std::unique_ptr<std::uint8_t[]> window_;
    std::unique_ptr<std::uint8_t[]> input_;
    std::uint32_t unpPos_ = 0;
    std::uint32_t wrPos_ = 0;
    bool windowDirty_ = true;  // a window nothing was decoded into since its clearing needs none

    // Bit input.
    const std::uint8_t* source_ = nullptr;  // packed bytes not yet taken into the buffer
    std::size_t sourceLeft_ = 0;
    std::uint32_t inPos_ = 0;
    std::uint32_t inBit_ = 0;
    std::uint32_t inTop_ = 0;    // valid bytes in the buffer; the rest reads as zeros
    std::uint32_t inGuard_ = 0;  // inPos_ at or beyond this needs serviceInput()

    // Output of the current entry.
    std::vector<std::uint8_t>* output_ = nullptr;
    std::uint32_t outputSize_ = 0;
    std::uint32_t produced_ = 0;
    bool stopped_ = false;

    DecodeTable ld_, dd_, rd_, bd_;
    std::array<DecodeTable, 4> md_;
    std::array<std::uint8_t, kMaxTableSize> previousLengths_{};

    std::array<std::uint32_t, 4> oldDist_{};
    std::uint32_t oldDistCounter_ = 0;
    std::uint32_t lastDist_ = 0;
    std::uint32_t lastLength_ = 0;

    bool audioMode_ = false;
    std::uint32_t channels_ = 1;
    std::uint32_t curChannel_ = 0;
    int channelDelta_ = 0;
    std::array<AudioChannelState, 4> audio_{};
};

}  // namespace media
