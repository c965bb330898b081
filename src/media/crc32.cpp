#include "media/crc32.hpp"

#include "platform/byte_io.hpp"

#include <array>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define GRAVEMOOR_CRC_CLMUL 1
#endif

namespace media {
namespace {

constexpr std::uint32_t kPolynomial = 0xEDB88320u;

// tables[0] is the classic one-byte table; tables[k][b] is the CRC of byte b followed by k zero
// bytes, which lets sixteen input bytes be folded in with sixteen independent lookups.
constexpr std::size_t kSlices = 16;
using SliceTables = std::array<std::array<std::uint32_t, 256>, kSlices>;

constexpr SliceTables makeTables() {
    SliceTables t{};
    for (std::uint32_t b = 0; b < 256; ++b) {
        std::uint32_t v = b;
        for (int round = 0; round < 8; ++round) {
            v = (v & 1u) ? (v >> 1) ^ kPolynomial : v >> 1;
        }
        t[0][b] = v;
    }
    for (std::size_t k = 1; k < kSlices; ++k) {
        for (std::uint32_t b = 0; b < 256; ++b) {
            const std::uint32_t prev = t[k - 1][b];
            t[k][b] = t[0][prev & 0xFFu] ^ (prev >> 8);
        }
    }
    return t;
}

constexpr SliceTables kTables = makeTables();

std::uint32_t crc32Sliced(std::uint32_t crc, const std::uint8_t* data, std::size_t length);

#ifdef GRAVEMOOR_CRC_CLMUL

// Folding with carry-less multiplication: a 128-bit block followed by n further bits has the
// CRC of its low half times x^(n+32) plus its high half times x^(n-32) (reduced mod P, in the
// reflected order) placed over the block n bits on. The constants are those powers, reduced.
constexpr std::uint64_t foldConstant(unsigned exponent) {
    std::uint32_t r = 1;
    for (unsigned i = 0; i < exponent; ++i) {
        r = (r & 0x80000000u) ? (r << 1) ^ 0x04C11DB7u : r << 1;  // the polynomial, unreflected
    }
    std::uint32_t reflected = 0;
    for (int i = 0; i < 32; ++i) {
        reflected |= ((r >> i) & 1u) << (31 - i);
    }
    return static_cast<std::uint64_t>(reflected) << 1;
}

constexpr std::uint64_t kFold512Low = foldConstant(512 + 32);
constexpr std::uint64_t kFold512High = foldConstant(512 - 32);
constexpr std::uint64_t kFold128Low = foldConstant(128 + 32);
constexpr std::uint64_t kFold128High = foldConstant(128 - 32);

__attribute__((target("pclmul"))) inline __m128i fold(__m128i x, __m128i k, __m128i next) {
    return _mm_xor_si128(_mm_xor_si128(_mm_clmulepi64_si128(x, k, 0x00), _mm_clmulepi64_si128(x, k, 0x11)),
                         next);
}

__attribute__((target("pclmul"))) inline __m128i load128(const std::uint8_t* p) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

// Needs at least 64 bytes.
__attribute__((target("pclmul"))) std::uint32_t crc32Folded(std::uint32_t crc, const std::uint8_t* data,
                                                            std::size_t length) {
    const __m128i k512 =
        _mm_set_epi64x(static_cast<long long>(kFold512High), static_cast<long long>(kFold512Low));
    const __m128i k128 =
        _mm_set_epi64x(static_cast<long long>(kFold128High), static_cast<long long>(kFold128Low));
    // The running value enters as the first four message bytes xored with it.
    __m128i x0 = _mm_xor_si128(load128(data), _mm_cvtsi32_si128(static_cast<int>(crc)));
    __m128i x1 = load128(data + 16);
    __m128i x2 = load128(data + 32);
    __m128i x3 = load128(data + 48);
    data += 64;
    length -= 64;
    while (length >= 64) {
        x0 = fold(x0, k512, load128(data));
        x1 = fold(x1, k512, load128(data + 16));
        x2 = fold(x2, k512, load128(data + 32));
        x3 = fold(x3, k512, load128(data + 48));
        data += 64;
        length -= 64;
    }
    __m128i x = fold(x0, k128, x1);
    x = fold(x, k128, x2);
    x = fold(x, k128, x3);
    while (length >= 16) {
        x = fold(x, k128, load128(data));
        data += 16;
        length -= 16;
    }
    // What is left stands for everything so far: sixteen message bytes from a zero value.
    std::array<std::uint8_t, 16> rest{};
    _mm_storeu_si128(reinterpret_cast<__m128i*>(rest.data()), x);
    crc = crc32Bytewise(0, rest.data(), rest.size());
    return crc32Sliced(crc, data, length);
}

bool haveClmul() {
    static const bool have = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("pclmul") != 0;
    }();
    return have;
}

#endif

}  // namespace

std::uint32_t crc32Bytewise(std::uint32_t crc, const std::uint8_t* data, std::size_t length) {
    for (std::size_t i = 0; i < length; ++i) {
        crc = kTables[0][(crc ^ data[i]) & 0xFFu] ^ (crc >> 8);
    }
    return crc;
}

namespace {

std::uint32_t crc32Sliced(std::uint32_t crc, const std::uint8_t* data, std::size_t length) {
    const auto& t = kTables;
    while (length >= kSlices) {
        const std::uint32_t w0 = platform::loadU32(data) ^ crc;
        const std::uint32_t w1 = platform::loadU32(data + 4);
        const std::uint32_t w2 = platform::loadU32(data + 8);
        const std::uint32_t w3 = platform::loadU32(data + 12);
        crc = t[15][w0 & 0xFFu] ^ t[14][(w0 >> 8) & 0xFFu] ^ t[13][(w0 >> 16) & 0xFFu] ^ t[12][w0 >> 24] ^
              t[11][w1 & 0xFFu] ^ t[10][(w1 >> 8) & 0xFFu] ^ t[9][(w1 >> 16) & 0xFFu] ^ t[8][w1 >> 24] ^
              t[7][w2 & 0xFFu] ^ t[6][(w2 >> 8) & 0xFFu] ^ t[5][(w2 >> 16) & 0xFFu] ^ t[4][w2 >> 24] ^
              t[3][w3 & 0xFFu] ^ t[2][(w3 >> 8) & 0xFFu] ^ t[1][(w3 >> 16) & 0xFFu] ^ t[0][w3 >> 24];
        data += kSlices;
        length -= kSlices;
    }
    return crc32Bytewise(crc, data, length);
}

}  // namespace

std::uint32_t crc32(std::uint32_t crc, const std::uint8_t* data, std::size_t length) {
#ifdef GRAVEMOOR_CRC_CLMUL
    if (length >= 64 && haveClmul()) {
        return crc32Folded(crc, data, length);
    }
#endif
    return crc32Sliced(crc, data, length);
}

}  // namespace media
