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
    // top kQuickBits bits (every limit below the cap is a multiple of 2^(16 - length)), so one
    // representative per prefix decides the entry.
    constexpr std::uint32_t kShift = 16 - DecodeTable::kQuickBits;
    for (std::uint32_t prefix = 0; prefix < table.quick.size(); ++prefix) {
        const std::uint32_t b = prefix << kShift;
        std::uint16_t entry = 0;
        for (std::uint32_t len = 1; len <= DecodeTable::kQuickBits; ++len) {
            if (b < table.limit[len]) {
                const std::uint32_t i = table.start[len] + ((b - table.limit[len - 1]) >> (16 - len));
                const std::uint32_t symbol = i < count ? table.symbols[i] : table.symbols[0];
                entry = static_cast<std::uint16_t>(symbol << 4 | len);
                break;
            }
        }
        table.quick[prefix] = entry;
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
