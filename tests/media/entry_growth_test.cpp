// The reader's memory follows the bytes an entry really yields, not the size its header claims.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "archive_fixtures.hpp"
#include "media/media_archive.hpp"

namespace {

std::atomic<std::size_t> largestRequest{0};

}  // namespace

// GCC takes free() of what this operator new returned for a mismatch once both are inlined.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

// Every allocation of this test binary goes through here, so the largest single request is seen.
void* operator new(std::size_t size) {
    std::size_t seen = largestRequest.load();
    while (size > seen && !largestRequest.compare_exchange_weak(seen, size)) {
    }
    if (void* p = std::malloc(size == 0 ? 1 : size)) {
        return p;
    }
    throw std::bad_alloc();
}

void operator delete(void* p) noexcept {
    std::free(p);
}

void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

TEST(EntryGrowth, AClaimOfAGibibyteCostsOnlyWhatTheDataYield) {
    // 600 000 literal bytes of 8 bits each: enough packed data for the claim to pass the
    // bytes-per-bit bound, far too little to fill it.
    fixtures::LzStream s;
    s.byteTables();
    std::vector<std::uint8_t> unpacked;
    for (std::uint32_t i = 0; i < 600000; ++i) {
        unpacked.push_back(static_cast<std::uint8_t>(i * 7));
        s.rawByte(unpacked.back());
    }
    fixtures::Entry honest = fixtures::compressedEntry("big.bin", s.bytes(), unpacked);
    fixtures::Entry claiming = honest;
    claiming.unpackedSize = 1u << 30;
    for (const auto& [entry, works] : {std::pair{honest, true}, std::pair{claiming, false}}) {
        const std::vector<std::uint8_t> archive = fixtures::makeArchive({entry});
        media::ResourceView view = fixtures::viewOf(archive);
        std::vector<std::uint8_t> out;
        std::uint32_t size = 0;
        largestRequest = 0;
        EXPECT_EQ(media::mediaArchive().extract(out, size, "big.bin", view, nullptr), works ? 1 : 0);
        EXPECT_LT(largestRequest.load(), std::size_t{16} << 20) << entry.unpackedSize;
        EXPECT_EQ(out, works ? unpacked : std::vector<std::uint8_t>{});
    }
}

}  // namespace
