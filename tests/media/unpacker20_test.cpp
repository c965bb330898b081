#include "media/unpacker20.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "archive_fixtures.hpp"
#include "media/decode_table.hpp"

namespace {

using fixtures::LzStream;

std::vector<std::uint8_t> bytesOf(const std::string& s) {
    return {s.begin(), s.end()};
}

struct Unpacked {
    bool ok = false;
    std::uint32_t produced = 0;
    std::vector<std::uint8_t> out;
};

Unpacked unpack(media::Unpacker20& u, const std::vector<std::uint8_t>& packed, std::uint32_t size,
                bool solid = false) {
    Unpacked r;
    r.ok = u.decompress(packed, size, &r.out, r.produced, solid);
    return r;
}

Unpacked unpack(const std::vector<std::uint8_t>& packed, std::uint32_t size) {
    auto u = std::make_unique<media::Unpacker20>();
    return unpack(*u, packed, size);
}

// ---- code tables ---------------------------------------------------------------------------------

TEST(DecodeTable, AssignsCanonicalCodesInSymbolOrder) {
    // Lengths 2,1,3,3: symbol 1 is "0", symbol 0 "10", symbol 2 "110", symbol 3 "111".
    const std::uint8_t lengths[] = {2, 1, 3, 3};
    media::DecodeTable t;
    media::buildDecodeTable(t, lengths, 4);
    struct Case {
        std::uint32_t peek, symbol, length;
    };
    for (const Case& c : {Case{0x0000, 1, 1}, Case{0x7FFF, 1, 1}, Case{0x8000, 0, 2}, Case{0xBFFF, 0, 2},
                          Case{0xC000, 2, 3}, Case{0xDFFF, 2, 3}, Case{0xE000, 3, 3}, Case{0xFFFF, 3, 3}}) {
        const media::DecodedSymbol d = media::decodeSymbolFast(t, c.peek);
        EXPECT_EQ(d.symbol, c.symbol) << std::hex << c.peek;
        EXPECT_EQ(d.length, c.length) << std::hex << c.peek;
    }
}

// The one-lookup path must give exactly what the limit walk gives, for every 16-bit input and for
// complete, incomplete and over-full length sets alike (corrupt data produce all three).
TEST(DecodeTable, QuickLookupAgreesWithTheLimitWalkOnEveryInput) {
    std::mt19937 rng(20);
    auto check = [](const std::vector<std::uint8_t>& lengths, const char* what) {
        media::DecodeTable t;
        media::buildDecodeTable(t, lengths.data(), static_cast<std::uint32_t>(lengths.size()));
        for (std::uint32_t peek = 0; peek < 0x10000; ++peek) {
            const media::DecodedSymbol fast = media::decodeSymbolFast(t, peek);
            const media::DecodedSymbol slow = media::decodeSymbolSlow(t, peek);
            ASSERT_EQ(fast.symbol, slow.symbol) << what << " peek " << peek;
            ASSERT_EQ(fast.length, slow.length) << what << " peek " << peek;
            ASSERT_LT(fast.symbol, std::max<std::size_t>(lengths.size(), 1));
        }
    };
    for (std::uint32_t count : {19u, 28u, 48u, 257u, 298u}) {
        check(std::vector<std::uint8_t>(count, 0), "all absent");
        std::vector<std::uint8_t> one(count, 0);
        one[count / 2] = 1;
        check(one, "single symbol");
        for (int round = 0; round < 6; ++round) {
            std::vector<std::uint8_t> lengths(count);
            const unsigned maxLen = round < 3 ? 15 : 6;  // short maxima over-fill the code space
            for (auto& l : lengths) {
                l = static_cast<std::uint8_t>(rng() % (maxLen + 1));
            }
            check(lengths, "random");
        }
        // A complete code with long codes: lengths 1, 2, ..., 14, 15, 15 for the first 16 symbols.
        std::vector<std::uint8_t> deep(count, 0);
        for (std::uint32_t i = 0; i < 16 && i < count; ++i) {
            deep[i] = static_cast<std::uint8_t>(i < 15 ? i + 1 : 15);
        }
        check(deep, "deep");
    }
}

// ---- streams ---------------------------------------------------------------------------------------

TEST(Unpacker20, MatchOfLengthTenAtDistanceOneRepeatsTheLiteral) {
    LzStream s;
    s.tables();
    s.literal('a');
    s.match(10, 1);
    const Unpacked r = unpack(s.bytes(), 11);
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.produced, 11u);
    EXPECT_EQ(r.out, bytesOf("aaaaaaaaaaa"));
}

TEST(Unpacker20, MatchKindsAndTheDistanceRing) {
    LzStream s;
    s.tables();
    for (char c : std::string("abcdefgh")) {
        s.literal(static_cast<std::uint8_t>(c));
    }
    s.shortMatch(3);         // "fg"
    s.match(4, 8);           // "cdef"
    s.oldDistance(2, 3, 3);  // the distance before the last one, 3: "def"
    s.newTables();
    s.repeatLast();  // length 3 and distance 3 survive the table read: "def"
    s.match(5, 20);  // "abcde"
    const std::string expected =
        "abcdefgh"
        "fg"
        "cdef"
        "def"
        "def"
        "abcde";
    const Unpacked r = unpack(s.bytes(), static_cast<std::uint32_t>(expected.size()));
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.out, bytesOf(expected));
}

TEST(Unpacker20, DistanceBeforeTheFirstByteReadsZeros) {
    LzStream s;
    s.tables();
    s.literal('x');
    s.match(4, 3);
    const Unpacked r = unpack(s.bytes(), 5);
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.out, (std::vector<std::uint8_t>{'x', 0, 0, 'x', 0}));
}

TEST(Unpacker20, TableRunsRepeatAndClearUpToTheTableEnd) {
    LzStream s;
    s.byteTables();
    const std::string text = "Raw bytes after a table of runs.";
    for (char c : text) {
        s.rawByte(static_cast<std::uint8_t>(c));
    }
    const Unpacked r = unpack(s.bytes(), static_cast<std::uint32_t>(text.size()));
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.out, bytesOf(text));
}

// Two audio channels with codes of different lengths (9 bits for channel 0, 8 for channel 1),
// then back to LZ mode in the same entry. A fresh predictor predicts 0, so a byte is -delta.
TEST(Unpacker20, AudioModeAlternatesChannelsAndSwitchesBack) {
    LzStream s;
    fixtures::BitWriter& w = s.w;
    w.put(0b10, 2);  // audio, previous lengths cleared
    w.put(1, 2);     // two channels
    for (int i = 0; i < 19; ++i) {
        w.put(5, 4);
    }
    for (int i = 0; i < 257; ++i) {
        w.put(9, 5);
    }
    for (int i = 0; i < 257; ++i) {
        w.put(i < 256 ? 8 : 0, 5);
    }
    w.put(5, 9);    // channel 0: delta 5
    w.put(7, 8);    // channel 1: delta 7
    w.put(256, 9);  // channel 0: new tables
    s.tables();
    s.literal('x');
    s.literal('y');
    const Unpacked r = unpack(s.bytes(), 4);
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.out, (std::vector<std::uint8_t>{0xFB, 0xF9, 'x', 'y'}));
}

// A random program over every match kind, about 1.3 MiB long: the window wraps, the flush runs at
// its margin, the input buffer refills a few hundred times, and matches reach back the whole
// window. A plain model of the copies says what must come out.
TEST(Unpacker20, RandomProgramAgreesWithAModelAcrossWindowWraps) {
    std::mt19937 rng(453);
    LzStream s;
    s.tables();
    std::vector<std::uint8_t> model;
    std::array<std::uint32_t, 4> ring{};
    std::uint32_t counter = 0, lastLength = 0, lastDistance = 0;
    auto copy = [&](std::uint32_t length, std::uint32_t distance) {
        ring[counter++ & 3] = distance;
        lastLength = length;
        lastDistance = distance;
        for (std::uint32_t i = 0; i < length; ++i) {
            const std::size_t p = model.size();
            model.push_back(p >= distance ? model[p - distance] : 0);
        }
    };
    const std::size_t target = 1'300'000;
    while (model.size() < target) {
        const unsigned kind = rng() % 100;
        if (kind < 40 || model.size() < 64) {
            const std::uint8_t b = static_cast<std::uint8_t>(rng() % 7 == 0 ? rng() : 'a' + rng() % 5);
            s.literal(b);
            model.push_back(b);
        } else if (kind < 70) {
            const std::uint32_t length = 3 + rng() % 256;
            std::uint32_t distance = 1 + rng() % std::min<std::size_t>(model.size(), 2000);
            if (rng() % 8 == 0) {
                distance = 1 + rng() % std::min<std::size_t>(model.size(), media::kWindowSize);
            }
            if (rng() % 10 == 0) {
                // The edges where a length gains a byte, and the whole window.
                static constexpr std::uint32_t edges[] = {0x100,   0x101,   0x1FFF,  0x2000,
                                                          0x3FFFF, 0x40000, 0xFFFFF, media::kWindowSize};
                distance =
                    std::min<std::uint32_t>(edges[rng() % 8], static_cast<std::uint32_t>(model.size()));
            }
            const std::uint32_t bonus = (distance >= 0x2000) + (distance >= 0x40000);
            s.match(length + bonus, distance);
            copy(length + bonus, distance);
        } else if (kind < 80) {
            const std::uint32_t distance = 1 + rng() % std::min<std::size_t>(model.size(), 255);
            s.shortMatch(distance);
            copy(2, distance);
        } else if (kind < 92 && counter >= 4) {
            const unsigned n = 1 + rng() % 4;
            const std::uint32_t distance = ring[(counter - n) & 3];
            const std::uint32_t bonus = (distance >= 0x101) + (distance >= 0x2000) + (distance >= 0x40000);
            const std::uint32_t length = 2 + bonus + rng() % 250;
            s.oldDistance(n, length, distance);
            copy(length, distance);
        } else if (kind < 98 && counter > 0) {
            s.repeatLast();
            copy(lastLength, lastDistance);
        } else if (kind == 99) {
            s.newTables();
        }
    }
    const Unpacked r = unpack(s.bytes(), static_cast<std::uint32_t>(model.size()));
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.produced, model.size());
    ASSERT_EQ(r.out.size(), model.size());
    std::size_t firstDiff = 0;
    while (firstDiff < model.size() && r.out[firstDiff] == model[firstDiff]) {
        ++firstDiff;
    }
    EXPECT_EQ(firstDiff, model.size()) << "first difference at byte " << firstDiff;
}

TEST(Unpacker20, OutputBoundRefusesALastMatchThatOvershoots) {
    LzStream s;
    s.tables();
    s.literal('a');
    s.match(10, 1);  // 11 bytes in all
    // Exactly the size: everything arrives.
    EXPECT_EQ(unpack(s.bytes(), 11).produced, 11u);
    // Five asked for: the last flush would pass the end, so nothing is appended at all.
    const Unpacked r = unpack(s.bytes(), 5);
    EXPECT_EQ(r.produced, 0u);
    EXPECT_TRUE(r.out.empty());
}

TEST(Unpacker20, RunningOutOfPackedDataFails) {
    LzStream s;
    s.tables();
    for (int i = 0; i < 200; ++i) {
        s.literal(static_cast<std::uint8_t>(i));
    }
    std::vector<std::uint8_t> packed = s.bytes();
    EXPECT_TRUE(unpack(packed, 200).ok);
    // Asking for more than the data hold.
    EXPECT_FALSE(unpack(packed, 201 + 8).ok);
    // Cut in the middle of the literals, and cut inside the table.
    packed.resize(packed.size() - 100);
    EXPECT_FALSE(unpack(packed, 200).ok);
    packed.resize(40);
    EXPECT_FALSE(unpack(packed, 200).ok);
    EXPECT_FALSE(unpack({}, 1).ok);
}

// An entry decoded only for its state appends nothing; a solid successor finds its window and
// its last match, and a third one the tables the second sent after its last symbol.
TEST(Unpacker20, SolidSuccessorsContinueTheState) {
    const std::string first = "hello, solid world";
    LzStream a;
    a.tables();
    for (char c : first) {
        a.literal(static_cast<std::uint8_t>(c));
    }
    a.match(5, 5);  // "world"
    LzStream b;     // no tables of its own
    b.repeatLast();
    b.match(18, 28);
    b.newByteTables();  // taken by the end-of-entry look-ahead
    LzStream c;
    for (char ch : std::string("xyz")) {
        c.rawByte(static_cast<std::uint8_t>(ch));
    }

    auto u = std::make_unique<media::Unpacker20>();
    std::uint32_t produced = 99;
    ASSERT_TRUE(
        u->decompress(a.bytes(), static_cast<std::uint32_t>(first.size() + 5), nullptr, produced, false));
    EXPECT_EQ(produced, 0u);
    const Unpacked rb = unpack(*u, b.bytes(), 5 + 18, true);
    EXPECT_TRUE(rb.ok);
    EXPECT_EQ(rb.out, bytesOf("world" + first));
    const Unpacked rc = unpack(*u, c.bytes(), 3, true);
    EXPECT_TRUE(rc.ok);
    EXPECT_EQ(rc.out, bytesOf("xyz"));

    // Not solid: the window starts cleared again.
    LzStream d;
    d.tables();
    d.match(4, 4);
    EXPECT_EQ(unpack(*u, d.bytes(), 4).out, std::vector<std::uint8_t>(4, 0));
}

}  // namespace
