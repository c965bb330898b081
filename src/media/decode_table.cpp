#include "media/decode_table.hpp"

#include <algorithm>

namespace media {

void buildDecodeTable(DecodeTable& table, const std::uint8_t* lengths, std::uint32_t count) {
    count = std::min(count, DecodeTable::kMaxSymbols);
    std::array<std::uint32_t, 16> perLength{};
    for (std::uint32_t s = 0; s < count; ++s) {
        ++perLength[lengths[s] & 15u];
    }
    perLength[0] = 0;

    table.limit[0] = 0;
    table.start[0] = 0;
    std::uint32_t n = 0;
    for (std::uint32_t len = 1; len < 16; ++len) {
        n = 2 * (n + perLength[len]);
        table.limit[len] = std::min<std::uint32_t>(n << (15 - len), 0xFFFFu);
        table.start[len] = table.start[len - 1] + perLength[len - 1];
    }

    // Slots no length fills stay 0, so a stray code gives a definite symbol.
    table.symbols.fill(0);
    std::array<std::uint32_t, 16> next = table.start;
    for (std::uint32_t s = 0; s < count; ++s) {
        const std::uint32_t len = lengths[s] & 15u;
        if (len != 0) {
            table.symbols[next[len]++] = static_cast<std::uint16_t>(s);
        }
    }
    table.symbolCount = count;

    // For lengths up to kQuickBits both the length test and the symbol index depend only on the
    // top kQuickBits bits (every limit below the cap is a multiple of 2^(16 - length)), so each
    // prefix resolves as its first 16-bit value would. The limits never decrease: the prefixes of
    // one length follow those of the length before.
    constexpr std::uint32_t kShift = 16 - DecodeTable::kQuickBits;
    constexpr std::uint32_t kPrefixes = 1u << DecodeTable::kQuickBits;
    std::uint32_t prefix = 0;
    for (std::uint32_t len = 1; len <= DecodeTable::kQuickBits; ++len) {
        const std::uint32_t end = std::min(kPrefixes, (table.limit[len] + (1u << kShift) - 1) >> kShift);
        for (; prefix < end; ++prefix) {
            const std::uint32_t i =
                table.start[len] + (((prefix << kShift) - table.limit[len - 1]) >> (16 - len));
            const std::uint32_t symbol = i < count ? table.symbols[i] : table.symbols[0];
            table.quick[prefix] = static_cast<std::uint16_t>(symbol << 4 | len);
        }
    }
    for (; prefix < kPrefixes; ++prefix) {
        table.quick[prefix] = 0;
    }
}

DecodedSymbol decodeSymbolSlow(const DecodeTable& table, std::uint32_t peek16) {
    const std::uint32_t b = peek16 & 0xFFFEu;
    std::uint32_t len = 1;
    while (len < 15 && b >= table.limit[len]) {
        ++len;
    }
    const std::uint32_t i = table.start[len] + ((b - table.limit[len - 1]) >> (16 - len));
    return {i < table.symbolCount ? table.symbols[i] : table.symbols[0], len};
}

}  // namespace media
