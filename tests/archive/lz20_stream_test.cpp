// Hand-made command sequences at the edges of every code, written by our block writer and read
// back by our decoder and by unar: each length and distance class at its shortest and longest,
// all remembered-distance codes, and table changes.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "archive_test_support.hpp"
#include "length_table.hpp"
#include "lz20_format.hpp"
#include "media/crc32.hpp"
#include "rar_packer.hpp"

namespace {

namespace fs = std::filesystem;
using archive_test::Bytes;
using archive_test::CommandBuilder;
namespace lz20 = packer::lz20;

struct StreamCase {
    std::string name;
    CommandBuilder commands;
};

CommandBuilder withPrefix(std::size_t size, std::uint32_t seed) {
    CommandBuilder b;
    b.literals(archive_test::randomBytes(size, seed));
    return b;
}

void streamCases(std::vector<StreamCase>& cases) {
    {
        CommandBuilder b = withPrefix(1, 1);
        b.match(1, 10);  // one literal repeated ten times
        cases.push_back({"run_after_literal", b});
    }
    {
        CommandBuilder b = withPrefix(300, 2);
        for (std::uint32_t d : {1, 2, 4, 5, 8, 9, 16, 17, 32, 33, 64, 65, 128, 129, 192, 193, 255, 256}) {
            b.shortMatch(d);
            b.literals(Bytes{0x5A});
        }
        cases.push_back({"short_distances", b});
    }
    {
        // Shortest and longest new-distance match in each distance class, around each threshold.
        CommandBuilder b = withPrefix(lz20::kMaxDistance + 16, 3);
        for (std::uint32_t d : {1u, 2u, 0x100u, 0x101u, 0x1FFFu, 0x2000u, 0x2001u, 0x3FFFFu, 0x40000u,
                                0x40001u, 0x80000u, lz20::kMaxDistance}) {
            b.match(d, lz20::minMatchLength(d));
            b.match(d, lz20::maxMatchLength(d));
            b.match(d, (lz20::minMatchLength(d) + lz20::maxMatchLength(d)) / 2);
            b.literals(Bytes{0x11});
        }
        cases.push_back({"match_lengths_by_distance", b});
    }
    {
        // Every remembered-distance slot with a distance of every class, shortest and longest:
        // four fresh matches put the wanted distance into the slot, then the slot is used.
        CommandBuilder b = withPrefix(0x40000 + 16, 4);
        for (std::uint32_t d : {0x100u, 0x101u, 0x2000u, 0x40000u}) {
            for (unsigned ring = 0; ring < 4; ++ring) {
                for (bool longest : {false, true}) {
                    for (unsigned slot = 4; slot-- > 0;) {
                        const std::uint32_t filler = 9 + slot;
                        b.match(slot == ring ? d : filler, slot == ring ? lz20::minMatchLength(d) : 3);
                    }
                    ASSERT_EQ(b.remembered(ring), d);
                    b.oldDistance(ring, longest);
                    b.literals(Bytes{0x22});
                }
            }
        }
        cases.push_back({"old_distances", b});
    }
    {
        // The repeat of the last match, also as the first code after a table change, and tables
        // written against the previous one.
        CommandBuilder b = withPrefix(64, 5);
        b.match(7, 9);
        b.repeatLast();
        b.endBlock();
        b.repeatLast();
        b.literals(archive_test::randomBytes(40, 6));
        b.shortMatch(3);
        b.endBlock();
        b.repeatLast();
        b.oldDistance(2, true);
        b.literals(archive_test::randomBytes(40, 7));
        b.endBlock();
        b.match(30, 200);
        cases.push_back({"tables_and_repeats", b});
    }
}

packer::PreparedEntry preparedOf(const std::string& name, const CommandBuilder& b) {
    packer::PreparedEntry entry;
    entry.name = name;
    entry.method = 0x33;
    entry.unpackedSize = static_cast<std::uint32_t>(b.bytes().size());
    entry.crc = media::crc32Of(b.bytes().data(), b.bytes().size());
    entry.packed = b.encode();
    return entry;
}

TEST(Lz20Stream, EdgeCodesDecodeWithBothReaders) {
    std::vector<StreamCase> cases;
    streamCases(cases);
    ASSERT_FALSE(HasFatalFailure());
    std::vector<packer::PreparedEntry> entries;
    for (const auto& c : cases) {
        entries.push_back(preparedOf(c.name, c.commands));
    }
    const Bytes archive = packer::writeArchive(entries, {});
    for (const auto& c : cases) {
        const auto out = archive_test::extractWithReader(archive, c.name);
        ASSERT_TRUE(out.has_value()) << c.name;
        EXPECT_TRUE(*out == c.commands.bytes()) << c.name;
    }
    if (!archive_test::haveUnar()) {
        GTEST_SKIP() << "unar is not installed: the independent check is left out";
    }
    archive_test::TempDir dir;
    archive_test::writeFile(dir.path() / "streams.rar", archive);
    ASSERT_TRUE(archive_test::extractWithUnar(dir.path() / "streams.rar", dir.path() / "out"));
    for (const auto& c : cases) {
        EXPECT_TRUE(archive_test::readFile(dir.path() / "out" / c.name) == c.commands.bytes()) << c.name;
    }
}

TEST(Lz20Stream, TableEqualToThePreviousIsSentAsDifferences) {
    packer::CodeLengths lengths{};
    for (std::size_t s = 0; s < lengths.size(); ++s) {
        lengths[s] = static_cast<std::uint8_t>(s % 7 == 0 ? 0 : 1 + s % 13);
    }
    const auto fresh = packer::encodeLengthTable(lengths, nullptr);
    const auto again = packer::encodeLengthTable(lengths, &lengths);
    EXPECT_FALSE(fresh.keepPrevious);
    EXPECT_TRUE(again.keepPrevious);
    // 374 zero differences: runs of the repeat code, far below one symbol per length.
    EXPECT_LT(again.bits, fresh.bits / 3);
}

TEST(Lz20Stream, LengthTableBitsAreWhatIsWritten) {
    packer::CodeLengths lengths{};
    for (std::size_t s = 0; s < 298; s += 3) {
        lengths[s] = static_cast<std::uint8_t>(1 + s % 15);
    }
    const packer::CodeLengths previousTable = [&] {
        auto p = lengths;
        p[5] = 4;
        return p;
    }();
    const packer::CodeLengths* previous = &previousTable;
    for (const auto* base : {static_cast<const packer::CodeLengths*>(nullptr), previous}) {
        const auto table = packer::encodeLengthTable(lengths, base);
        packer::BitWriter out;
        packer::writeLengthTable(out, table);
        EXPECT_EQ(out.bitCount(), table.bits);
    }
}

}  // namespace
