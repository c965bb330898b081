/*
 * Checks that prefetching changes nothing a caller can observe. Archives built in memory are read
 * through a reader with a prefetch begun and through a plain one, and the two results must be
 * equal for found, damaged, missing and repeated paths. A second group of checks covers a foreign
 * archive passed during a prefetch, and inputs for which a prefetch must stay inactive.
 */
#include "media/archive_prefetch.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "archive_fixtures.hpp"
#include "media/media_archive.hpp"

namespace {

using fixtures::Entry;
using fixtures::makeArchive;
using fixtures::viewOf;

// Equality takes in status, bytes and size together, so output left behind by a failed extraction
// counts as a difference too.
struct Got {
    int status = -1;
    std::vector<std::uint8_t> out;
    std::uint32_t size = 0;
    bool operator==(const Got&) const = default;
};

Got extractWith(media::MediaArchive& reader, const std::vector<std::uint8_t>& archive,
                std::string_view path) {
    Got g;
    media::ResourceView view = viewOf(archive);
    g.status = reader.extract(g.out, g.size, path, view, nullptr);
    return g;
}

// Entries of several sizes, compressed and stored, one damaged, two pairs spelt alike.
std::vector<Entry> entries() {
    std::vector<Entry> list;
    for (int i = 0; i < 12; ++i) {
        fixtures::LzStream lz;
        lz.tables();
        std::string text;
        // Lengths run from 40 bytes for m0 to 370 for m11, which spreads the entries around the
        // middle budget used below.
        for (int k = 0; k < 40 + i * 30; ++k) {
            // Entry i starts with the i-th letter after 'a', so a mix-up between two entries shows
            // from the first byte.
            text.push_back(static_cast<char>('a' + (k * 7 + i) % 26));
        }
        for (char c : text) {
            lz.literal(static_cast<std::uint8_t>(c));
        }
        list.push_back(fixtures::compressedEntry("Meshes\\m" + std::to_string(i) + ".emd", lz.bytes(),
                                                 std::vector<std::uint8_t>(text.begin(), text.end())));
    }
    list.push_back(fixtures::storedEntry("Texture\\Stone.jpg", "first of the name"));
    list.push_back(fixtures::storedEntry("TEXTURE/stone.JPG", "second of the name"));
    Entry damaged = fixtures::storedEntry("Data\\Map.emp", "map bytes");
    // One flipped bit makes the stored checksum disagree with intact data, so extraction has to
    // report 0.
    damaged.crc ^= 1;
    list.push_back(damaged);
    // The largest, which the workers unpack first, spelt like the first entry: a look-up still
    // finds the first.
    list.push_back(fixtures::storedEntry("MESHES/m0.EMD", std::string(1000, 'z')));
    return list;
}

TEST(ArchivePrefetch, GivesWhatExtractingGivesWhateverTheOrderAndBudget) {
    const std::vector<std::uint8_t> archive = makeArchive(entries());
    // The spellings differ from the stored names in case and slashes, one name does not exist, and
    // the meshes are asked for in reverse archive order.
    std::vector<std::string> paths = {"Data/Map.emp", "texture/stone.jpg", "Meshes/none.emd"};
    for (int i = 11; i >= 0; --i) {
        paths.push_back("meshes/M" + std::to_string(i) + ".EMD");
    }
    paths.push_back("Meshes/m3.emd");  // a second time: extracted afresh
    media::MediaArchive plain;
    // A budget of 1 is smaller than any entry, 200 falls between m5 (190 bytes) and m6 (220), and
    // 1 MiB exceeds the whole content of about 3.5 kB.
    for (std::size_t budget : {std::size_t{1}, std::size_t{200}, std::size_t{1} << 20}) {
        media::MediaArchive reader;
        reader.beginPrefetch(viewOf(archive), budget);
        for (const std::string& p : paths) {
            EXPECT_EQ(extractWith(reader, archive, p), extractWith(plain, archive, p)) << p << " " << budget;
        }
        reader.endPrefetch();
    }
    // Comparing two readers would miss an error they share, so these two results are also checked
    // against fixed values.
    const Got stone = extractWith(plain, archive, "Texture/Stone.jpg");
    EXPECT_EQ(std::string(stone.out.begin(), stone.out.end()), "first of the name");
    EXPECT_EQ(extractWith(plain, archive, "Data/Map.emp").status, 0);
}

TEST(ArchivePrefetch, OtherArchivesAndSolidOnesAreNotServed) {
    const std::vector<std::uint8_t> archive = makeArchive(entries());
    // Shares a name with an entry of the prefetched archive, so a look-up by name alone would
    // return the wrong bytes.
    const std::vector<std::uint8_t> other = makeArchive({fixtures::storedEntry("Meshes\\m0.emd", "other")});
    media::MediaArchive reader;
    reader.beginPrefetch(viewOf(archive), 1 << 20);
    const Got g = extractWith(reader, other, "Meshes/m0.emd");
    EXPECT_EQ(std::string(g.out.begin(), g.out.end()), "other");

    // The temporary archive lives until the end of the full expression and is destroyed after the
    // prefetch that points into it.
    EXPECT_FALSE(media::ArchivePrefetch(viewOf(makeArchive(entries(), 0x0008)), 1 << 20).active());
    Entry solidEntry = fixtures::storedEntry("s", "x");
    solidEntry.flags |= 0x0010;
    EXPECT_FALSE(media::ArchivePrefetch(viewOf(makeArchive({solidEntry})), 1 << 20).active());
    const std::vector<std::uint8_t> junk = {1, 2, 3};
    EXPECT_FALSE(media::ArchivePrefetch(viewOf(junk), 1 << 20).active());
    // The counterpart: the same budget with an ordinary archive is active, so the refusals above
    // come from the inputs.
    EXPECT_TRUE(media::ArchivePrefetch(viewOf(archive), 1 << 20).active());
}

}  // namespace
