// The container our packer writes: layout of every header, the header CRC rule (confirmed on
// archives made by the original archiver), and how both readers take it.

#include <gtest/gtest.h>

#include <filesystem>

#include "archive_test_support.hpp"
#include "media/crc32.hpp"
#include "media/media_archive.hpp"
#include "platform/byte_io.hpp"
#include "rar_packer.hpp"

namespace {

namespace fs = std::filesystem;
using archive_test::Bytes;

const fs::path kRealArchives = fs::path(GRAVEMOOR_TESTDATA_DIR) / "rar";

std::uint16_t le16(const Bytes& b, std::size_t at) {
    return platform::loadU16(b.data() + at);
}
std::uint32_t le32(const Bytes& b, std::size_t at) {
    return platform::loadU32(b.data() + at);
}

// Other tests rely on this order: the first entry starts at offset 20 of the archive, entry 4 is
// Crow.EMD, and the last entry is a file. Folders come before their contents and carry no data.
std::vector<packer::PackEntry> sampleEntries() {
    return {{"Digits", true, {}},
            {"Digits\\digit_0.jpg", false, archive_test::randomBytes(3000, 1)},
            {"Digits\\empty.bin", false, {}},
            {"Meshes", true, {}},
            {"Meshes\\Crow.EMD", false, Bytes(5000, 'c')},
            {"readme.txt", false, Bytes{'h', 'i', '\n'}}};
}

TEST(HeaderCrc, RuleHoldsOnTheOriginalArchiversArchives) {
    if (!fs::exists(kRealArchives)) {
        GTEST_SKIP() << "no shared test archives at " << kRealArchives;
    }
    // Counted so that a folder without archives, or with too few, cannot pass without checking
    // anything.
    unsigned archives = 0;
    for (const auto& item : fs::directory_iterator(kRealArchives)) {
        if (item.path().extension() != ".rar") {
            continue;
        }
        const auto report = archive_test::checkHeaderCrcs(archive_test::readFile(item.path()));
        // At least two headers must have been compared; without this, an archive whose walk stops
        // at once would show no problems.
        EXPECT_GE(report.checked, 2u) << item.path();
        // The message is evaluated only when the expectation fails, so problems[0] exists whenever
        // it is read.
        EXPECT_TRUE(report.problems.empty())
            << item.path() << ": first bad header at " << report.problems[0].offset;
        EXPECT_TRUE(report.walkedToEnd) << item.path();
        ++archives;
    }
    EXPECT_GE(archives, 6u);
}

TEST(HeaderCrc, EveryHeaderWeWriteCarriesTheRightCrc) {
    for (const auto method : {packer::PackMethod::Stored, packer::PackMethod::Compressed}) {
        packer::PackOptions options;
        options.method = method;
        // Ties the end block to the stored pass, so the two passes cover archives with and without
        // one.
        options.endBlock = method == packer::PackMethod::Stored;
        const Bytes archive = packer::packArchive(sampleEntries(), options);
        const auto report = archive_test::checkHeaderCrcs(archive);
        // One archive header and six entries give 7 for the compressed archive; the end block
        // makes it 8 for the stored one.
        EXPECT_EQ(report.checked, 1u + sampleEntries().size() + (options.endBlock ? 1u : 0u));
        EXPECT_EQ(report.skipped, 0u);
        EXPECT_TRUE(report.problems.empty());
        EXPECT_TRUE(report.walkedToEnd);
    }
}

TEST(HeaderCrc, CheckerCatchesAChangedHeaderByte) {
    Bytes archive = packer::packArchive(sampleEntries(), {});
    // The marker takes 7 bytes and the archive header 13, so the first entry starts at 20, and its
    // name follows 32 fixed bytes. The flip turns D into d and leaves the sizes alone, so the walk
    // continues and exactly one header is wrong.
    archive[20 + 32] ^= 0x20;  // a letter of the first entry's name
    const auto report = archive_test::checkHeaderCrcs(archive);
    ASSERT_EQ(report.problems.size(), 1u);
    EXPECT_EQ(report.problems[0].offset, 20u);
}

TEST(Container, LayoutOfMarkerHeadersAndEntries) {
    packer::PackOptions options;
    options.method = packer::PackMethod::Stored;
    options.endBlock = true;
    const auto entries = sampleEntries();
    const Bytes archive = packer::packArchive(entries, options);

    const Bytes marker = {0x52, 0x61, 0x72, 0x21, 0x1A, 0x07, 0x00};
    // Must stop the test on failure, because the checks below read fixed offsets.
    ASSERT_GT(archive.size(), 20u);
    EXPECT_TRUE(std::equal(marker.begin(), marker.end(), archive.begin()));
    // The archive header starts at 7, and its type follows the 2-byte CRC.
    EXPECT_EQ(archive[9], 0x73);
    EXPECT_EQ(le16(archive, 10), 0x0000);  // not solid
    EXPECT_EQ(le16(archive, 12), 13);

    std::size_t pos = 20;
    for (const auto& entry : entries) {
        SCOPED_TRACE(entry.name);
        // Makes sure the fixed part of the header lies inside the archive before its fields are
        // loaded.
        ASSERT_LE(pos + 32, archive.size());
        EXPECT_EQ(archive[pos + 2], 0x74);
        EXPECT_EQ(le16(archive, pos + 3), entry.folder ? 0x80E0 : 0x8080);
        // The header size includes the name but not the data: Digits gives 38.
        EXPECT_EQ(le16(archive, pos + 5), 32 + entry.name.size());
        EXPECT_EQ(le32(archive, pos + 7), entry.data.size());  // packed = unpacked when stored
        EXPECT_EQ(le32(archive, pos + 11), entry.data.size());
        EXPECT_EQ(archive[pos + 15], 2);  // Win32 host
        // A folder's CRC field is zero. For a file it covers the unpacked content, not the packed
        // form.
        EXPECT_EQ(le32(archive, pos + 16),
                  entry.folder ? 0u : media::crc32Of(entry.data.data(), entry.data.size()));
        EXPECT_EQ(le32(archive, pos + 20), options.dosTime);
        EXPECT_EQ(archive[pos + 24], 20);
        EXPECT_EQ(archive[pos + 25], 0x30);
        EXPECT_EQ(le16(archive, pos + 26), entry.name.size());
        EXPECT_EQ(le32(archive, pos + 28), entry.folder ? 0x10u : 0x20u);
        EXPECT_EQ(std::string(archive.begin() + pos + 32, archive.begin() + pos + 32 + entry.name.size()),
                  entry.name);
        EXPECT_TRUE(
            std::equal(entry.data.begin(), entry.data.end(), archive.begin() + pos + 32 + entry.name.size()));
        // The first header ends at 58. The next entry has an 18-character name and 3000 data
        // bytes, so it takes 3050 and the third begins at 3108.
        pos += 32 + entry.name.size() + entry.data.size();
    }
    // The standard end block, and nothing after it.
    const Bytes end = {0xC4, 0x3D, 0x7B, 0x00, 0x40, 0x07, 0x00};
    // Sizes must agree before the comparison below, which reads as many archive bytes as the end
    // block has.
    ASSERT_EQ(archive.size(), pos + end.size());
    EXPECT_TRUE(std::equal(end.begin(), end.end(), archive.begin() + pos));
}

TEST(Container, CompressedArchiveEndsRightAfterItsLastEntry) {
    const auto entries = sampleEntries();
    // Default options are expected to compress and to write no end block.
    const Bytes archive = packer::packArchive(entries, {});
    const auto listed = media::listEntries({archive.data(), static_cast<std::uint32_t>(archive.size()), 0});
    ASSERT_EQ(listed.size(), entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        SCOPED_TRACE(entries[i].name);
        EXPECT_EQ(listed[i].name, entries[i].name);
        // The empty file is also marked 0x33; only folders keep 0x30.
        EXPECT_EQ(listed[i].method, entries[i].folder ? 0x30 : 0x33);
        EXPECT_EQ(listed[i].flags, entries[i].folder ? 0x80E0 : 0x8080);
        EXPECT_EQ(listed[i].unpackVersion, 20);
        EXPECT_EQ(listed[i].unpackedSize, entries[i].data.size());
    }
    // The last entry's data must reach the final byte, so an end block or padding after it would
    // fail here.
    EXPECT_EQ(listed.back().dataOffset + listed.back().packedSize, archive.size());
}

TEST(Container, BothReadersTakeStoredAndCompressedArchives) {
    const auto entries = sampleEntries();
    for (const auto method : {packer::PackMethod::Stored, packer::PackMethod::Compressed}) {
        SCOPED_TRACE(method == packer::PackMethod::Stored ? "stored" : "compressed");
        packer::PackOptions options;
        options.method = method;
        options.endBlock = method == packer::PackMethod::Stored;
        const Bytes archive = packer::packArchive(entries, options);
        // The saver asks with '/' and any letter case.
        EXPECT_EQ(archive_test::extractWithReader(archive, "meshes/crow.emd"), entries[4].data);
        for (const auto& entry : entries) {
            // The loop includes folders and the empty file, for which the reader must succeed with
            // zero bytes; a failed extraction gives no value and is not equal to empty data.
            EXPECT_EQ(archive_test::extractWithReader(archive, entry.name), entry.data) << entry.name;
        }
        if (!archive_test::haveUnar()) {
            GTEST_SKIP() << "unar is not installed: the independent check is left out";
        }
        archive_test::TempDir dir;
        archive_test::writeFile(dir.path() / "a.rar", archive);
        ASSERT_TRUE(archive_test::extractWithUnar(dir.path() / "a.rar", dir.path() / "out"));
        for (const auto& entry : entries) {
            std::string relative = entry.name;
            // Entry names use backslashes, while unar unpacks them into nested folders reached
            // with forward slashes.
            std::replace(relative.begin(), relative.end(), '\\', '/');
            const fs::path path = dir.path() / "out" / relative;
            if (entry.folder) {
                EXPECT_TRUE(fs::is_directory(path)) << relative;
            } else {
                EXPECT_EQ(archive_test::readFile(path), entry.data) << relative;
            }
        }
    }
}

TEST(Container, RefusesWhatTheFormatCannotHold) {
    EXPECT_THROW(packer::packArchive({{"", false, {}}}, {}), std::length_error);
    // The header keeps the name length in 16 bits, which end at 65535, so 70000 characters cannot
    // be recorded.
    EXPECT_THROW(packer::packArchive({{std::string(70000, 'a'), false, {}}}, {}), std::length_error);
    // A folder with data is a contradiction in the request and not a matter of size, hence the
    // different exception type.
    EXPECT_THROW(packer::packArchive({{"folder", true, {1}}}, {}), std::invalid_argument);
}

}  // namespace
