// Round trips of the compressor on varied data through our reader and through unar, with checks
// that the streams really use the codes each case is made for.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <random>
#include <string>

#include "archive_test_support.hpp"
#include "lz20_compressor.hpp"
#include "lz20_format.hpp"
#include "rar_packer.hpp"

namespace {

namespace fs = std::filesystem;
using archive_test::Bytes;
using archive_test::randomBytes;
using Kind = packer::LzCommand::Kind;
namespace lz20 = packer::lz20;

// The two vectors must be different objects, since inserting a vector's own range into itself is
// not allowed.
void append(Bytes& to, const Bytes& from) {
    to.insert(to.end(), from.begin(), from.end());
}

// Works byte by byte, so length may exceed distance and the copy then repeats its own output. The
// distance must lie between 1 and the current size.
void appendCopy(Bytes& to, std::size_t distance, std::size_t length) {
    for (std::size_t k = 0; k < length; ++k) {
        to.push_back(to[to.size() - distance]);
    }
}

// Draws words with a fixed seed, so the result is the same each time; the final resize may cut the
// last word short.
Bytes text(std::size_t size) {
    static const char* const kWords[] = {"the", "moon", "over",  "Gravemoor", "lantern", "crow",  "pumpkin",
                                         "fog", "road", "witch", "hut",       "night",   "cold",  "light",
                                         "and", "a",    "of",    "skeleton",  "fire",    "smoke", "\n"};
    std::mt19937 random(3);
    Bytes out;
    while (out.size() < size) {
        const std::string word = kWords[random() % std::size(kWords)];
        out.insert(out.end(), word.begin(), word.end());
        out.push_back(' ');
    }
    out.resize(size);
    return out;
}

// Half of the data is one run of 200000 zeros; the rest is runs of 1 to 700 equal bytes. The last
// run may carry the size past 400000, to 400699 at most.
Bytes longRuns() {
    Bytes out(200000, 0);
    std::mt19937 random(4);
    while (out.size() < 400000) {
        out.insert(out.end(), 1 + random() % 700, static_cast<std::uint8_t>(random()));
    }
    return out;
}

// A piece that comes back exactly one window later, and once more from nearer by.
Bytes beyondWindow() {
    const Bytes piece = randomBytes(40000, 5);
    Bytes out = piece;
    // The filler makes up the window exactly: the first piece starts at 0, so the second starts at
    // kMaxDistance. The third starts 140000 bytes after the second, 40000 of piece plus 100000 of
    // filler.
    append(out, randomBytes(lz20::kMaxDistance - piece.size(), 6));
    append(out, piece);
    append(out, randomBytes(100000, 7));
    append(out, piece);
    return out;
}

// The longest match of each distance class: repeats of random stretches at distances below
// 0x2000, between 0x2000 and 0x40000, and beyond.
Bytes longestMatches() {
    Bytes out;
    for (std::size_t distance : {5000u, 0x3000u, 0x40100u}) {
        // Each stretch is as long as its distance, so the copy after it starts again at the
        // stretch's first byte. Using the distance as seed makes the stretches differ, which
        // leaves that distance as the natural place to find the match.
        append(out, randomBytes(distance, static_cast<std::uint32_t>(distance)));
        appendCopy(out, distance, 1200);
    }
    return out;
}

// Three pairs of neighbouring values, one on each side of a boundary. Both the data and the check
// on its trace read this list, so a value added here is covered by both.
const std::vector<std::uint32_t> kThresholdDistances = {0x100, 0x101, 0x1FFF, 0x2000, 0x3FFFF, 0x40000};

Bytes thresholdDistances() {
    Bytes out;
    for (std::uint32_t distance : kThresholdDistances) {
        // The random stretch puts its first byte exactly the wanted distance behind the copy, for
        // example 256 bytes for 0x100.
        append(out, randomBytes(distance, distance));
        appendCopy(out, distance, 40);
    }
    return out;
}

// Copies from four places at fixed distances in a changing order, with a few literals between:
// what the four remembered distances are for.
Bytes oldDistances() {
    const std::size_t sources[4] = {300, 5000, 70000, 290000};
    // The farthest source lies 290000 bytes back, so this much data must exist before the first
    // copy.
    Bytes out = randomBytes(300000, 8);
    std::mt19937 random(9);
    while (out.size() < 420000) {
        // Gives lengths from 8 to 37.
        const std::size_t length = 8 + random() % 30;
        appendCopy(out, sources[random() % 4], length);
        if (random() % 3 == 0) {
            appendCopy(out, sources[random() % 4], length);  // same length again
        }
        // A random byte after each round makes it unlikely that two copies from the same place run
        // together into one longer match.
        out.push_back(static_cast<std::uint8_t>(random()));
    }
    return out;
}

// An empty check means that only the round trip matters for the case. The name doubles as the
// entry name in the archive and the file name after unpacking, so it must be unique.
struct DataCase {
    std::string name;
    Bytes data;
    std::function<void(const packer::CompressionTrace&)> check;
};

// True as soon as one command fits; an empty trace gives false.
bool uses(const packer::CompressionTrace& trace, const std::function<bool(const packer::LzCommand&)>& what) {
    return std::any_of(trace.commands.begin(), trace.commands.end(), what);
}

std::vector<DataCase> dataCases() {
    std::vector<DataCase> cases;
    cases.push_back({"empty", {}, nullptr});
    cases.push_back({"one_byte", {0x41}, nullptr});
    cases.push_back({"text", text(60000), [](const auto& trace) {
                         EXPECT_TRUE(uses(trace, [](const auto& c) { return c.kind == Kind::ShortMatch; }));
                     }});
    cases.push_back({"random", randomBytes(65536, 10), nullptr});
    cases.push_back({"long_runs", longRuns(), nullptr});
    cases.push_back({"beyond_window", beyondWindow(), [](const auto& trace) {
                         EXPECT_TRUE(uses(trace, [](const auto& c) {
                             return c.kind == Kind::Match && c.distance == lz20::kMaxDistance;
                         }));
                         // The third piece could also be matched against the first, but that would
                         // reach beyond the window, so no command may do so.
                         EXPECT_FALSE(
                             uses(trace, [](const auto& c) { return c.distance > lz20::kMaxDistance; }));
                     }});
    cases.push_back(
        {"longest_matches", longestMatches(), [](const auto& trace) {
             for (std::uint32_t low : {0u, 0x2000u, 0x40000u}) {
                 // Pairs each lower bound with the exclusive upper bound of its class: 0 with
                 // 0x2000, 0x2000 with 0x40000, and 0x40000 with 0x100000.
                 const std::uint32_t high = low == 0 ? 0x2000 : low == 0x2000 ? 0x40000 : 0x100000;
                 EXPECT_TRUE(uses(trace,
                                  [&](const auto& c) {
                                      // The limit is asked for the distance actually used, so a
                                      // match counts only if it is as long as its own distance
                                      // permits.
                                      return c.distance >= low && c.distance < high &&
                                             c.length == lz20::maxMatchLength(c.distance);
                                  }))
                     << "no longest match at distances from " << low;
             }
             EXPECT_TRUE(uses(trace, [](const auto& c) { return c.length == lz20::kLongestMatch; }));
         }});
    cases.push_back({"threshold_distances", thresholdDistances(), [](const auto& trace) {
                         for (std::uint32_t d : kThresholdDistances) {
                             EXPECT_TRUE(uses(trace, [&](const auto& c) { return c.distance == d; })) << d;
                         }
                     }});
    cases.push_back(
        {"old_distances", oldDistances(), [](const auto& trace) {
             // All four slots must turn up, since each ring index is a separate choice for the
             // compressor.
             for (unsigned ring = 0; ring < 4; ++ring) {
                 EXPECT_TRUE(uses(
                     trace, [&](const auto& c) { return c.kind == Kind::OldDistance && c.ring == ring; }))
                     << "old distance " << ring;
             }
             EXPECT_TRUE(uses(trace, [](const auto& c) { return c.kind == Kind::RepeatLast; }));
         }});
    return cases;
}

TEST(Compressor, RoundTripsThroughBothReaders) {
    const auto cases = dataCases();
    std::vector<packer::PreparedEntry> entries;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh trace for each case keeps the commands of one from satisfying the check of
        // another.
        packer::CompressionTrace trace;
        packer::PreparedEntry entry =
            packer::prepareEntry({c.name, false, c.data}, packer::PackMethod::Compressed);
        // The entry holds exactly what the traced compression gives.
        EXPECT_EQ(packer::compress20(c.data, &trace), entry.packed);
        // Runs after compress20 has filled the trace. Because its output was compared with the
        // packed entry, the trace describes the bytes that go into the archive.
        if (c.check) {
            c.check(trace);
        }
        entries.push_back(std::move(entry));
    }
    const Bytes archive = packer::writeArchive(entries, {});
    // All cases share one archive, so reading a later one also depends on the headers and packed
    // sizes of those before it.
    for (const auto& c : cases) {
        const auto out = archive_test::extractWithReader(archive, c.name);
        ASSERT_TRUE(out.has_value()) << c.name;
        EXPECT_TRUE(*out == c.data) << c.name;
    }
    // The project's own reader has covered all cases by this point; only the second opinion is
    // lost.
    if (!archive_test::haveUnar()) {
        GTEST_SKIP() << "unar is not installed: the independent check is left out";
    }
    archive_test::TempDir dir;
    archive_test::writeFile(dir.path() / "data.rar", archive);
    ASSERT_TRUE(archive_test::extractWithUnar(dir.path() / "data.rar", dir.path() / "out"));
    for (const auto& c : cases) {
        EXPECT_TRUE(archive_test::readFile(dir.path() / "out" / c.name) == c.data) << c.name;
    }
}

TEST(Compressor, IncompressibleDataGrowsOnlyByItsTables) {
    const Bytes data = randomBytes(300000, 11);
    const Bytes packed = packer::compress20(data);
    // Allows half a percent of growth: 300000 bytes must pack into fewer than 301500.
    EXPECT_LT(packed.size(), data.size() + data.size() / 200);
}

TEST(Compressor, SameInputSameBytes) {
    const Bytes data = oldDistances();
    // Two runs in one process must agree, so no state may carry over from one call to the next.
    EXPECT_EQ(packer::compress20(data), packer::compress20(data));
}

TEST(Compressor, EtalonPacksSmallEnough) {
    const fs::path etalon = fs::path(GRAVEMOOR_TESTDATA_DIR) / "rar" / "etalon.bin";
    if (!fs::exists(etalon)) {
        GTEST_SKIP() << "no " << etalon;
    }
    const Bytes data = archive_test::readFile(etalon);
    const Bytes packed = packer::compress20(data);
    // Puts the size into the test report, so a change can be followed even while it stays under
    // the limit.
    RecordProperty("etalon_packed_bytes", static_cast<int>(packed.size()));
    EXPECT_LE(packed.size(), 8250u);
    const Bytes archive = packer::writeArchive({packer::prepareEntry({"etalon.bin", false, data}, {})}, {});
    // Compares an optional with the bytes, so a failed extraction is unequal too.
    EXPECT_EQ(archive_test::extractWithReader(archive, "etalon.bin"), data);
}

}  // namespace
