/*
 * Tests how single entries are extracted from RAR archives held in memory and how their blocks are
 * listed. The input is either a real archive from a shared directory, whose tests skip when it is
 * absent, or a small one assembled through the fixtures so that single header fields can be
 * falsified. Extraction goes through extract, which hands mediaArchive() a result already filled
 * with junk, and refusals go through expectFailure, which wants every output reset. The offsets
 * patched in the tests follow the block layout: a 7-byte marker, a 13-byte archive header, then
 * blocks that begin with 7 common bytes.
 */
#include "media/media_archive.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "archive_fixtures.hpp"
#include "media/crc32.hpp"

namespace {

using fixtures::Entry;
using fixtures::makeArchive;
using fixtures::viewOf;

// The initial values differ from what the tests expect back, so an output that the call forgets to
// write shows up in the checks.
struct Result {
    int status = -1;
    std::vector<std::uint8_t> out;
    std::uint32_t size = 12345;
};

// Takes the view by reference, so a test can run several extractions on the same view and see that
// one leaves nothing behind that disturbs the next.
Result extract(media::ResourceView& view, std::string_view path, const char* password = "gravemoor") {
    Result r;
    r.out.assign(3, 0xAA);  // whatever the caller held before must not survive a failure
    r.status = media::mediaArchive().extract(r.out, r.size, path, view, password);
    return r;
}

// Makes a new view for each call, so the position reached by an earlier extraction cannot
// influence this one.
Result extract(const std::vector<std::uint8_t>& archive, std::string_view path) {
    media::ResourceView view = viewOf(archive);
    return extract(view, path);
}

// The capacity check is stricter than the one for emptiness: clear() alone would keep the storage
// of the three bytes put in by extract, while a capacity of 0 demands that it is given up.
void expectFailure(const Result& r, const std::string& what) {
    EXPECT_EQ(r.status, 0) << what;
    EXPECT_TRUE(r.out.empty()) << what;
    EXPECT_EQ(r.out.capacity(), 0u) << what;
    EXPECT_EQ(r.size, 0u) << what;
}

std::vector<std::uint8_t> bytesOf(const std::string& s) {
    return {s.begin(), s.end()};
}

bool haveTestdata() {
    return std::filesystem::is_directory(fixtures::testdataRar(""));
}

// Has to be a macro, because GTEST_SKIP returns from the function it stands in; inside a helper it
// would leave only the helper and the test would run on without its files.
#define REQUIRE_TESTDATA()                                                                          \
    if (!haveTestdata()) {                                                                          \
        GTEST_SKIP() << "no shared test archives at " << fixtures::testdataRar("") << "; skipping"; \
    }

// ---- the real archives ---------------------------------------------------------------------------

TEST(MediaArchiveReal, EveryEntryComesBackByteForByte) {
    REQUIRE_TESTDATA();
    const std::vector<std::uint8_t> etalon = fixtures::readFile(fixtures::testdataRar("etalon.bin"));
    // The reference file is checked first, so a wrong copy is reported here and not as a decoding
    // error in every case below. The same CRC is expected in the entry headers by the listing
    // test.
    ASSERT_EQ(etalon.size(), 16384u);
    ASSERT_EQ(media::crc32Of(etalon.data(), etalon.size()), 0x10751ABAu);
    struct Case {
        const char* archive;
        const char* entry;
        std::vector<std::uint8_t> expected;
    };
    // In test_v2.rar the entries p0.bin to p5.bin carry the methods 0x30 to 0x35, so the stored
    // path and the five compressed methods all have to produce the same 16384 bytes.
    const Case cases[] = {
        {"test_v2.rar", "p0.bin", etalon},
        {"test_v2.rar", "p1.bin", etalon},
        {"test_v2.rar", "p2.bin", etalon},
        {"test_v2.rar", "p3.bin", etalon},
        {"test_v2.rar", "p4.bin", etalon},
        {"test_v2.rar", "p5.bin", etalon},
        {"test_v2.rar", "pMM.bin", etalon},  // audio mode
        {"test_v2solid5.rar", "p5.bin", etalon},
        {"test_v2solid5.rar", "p5_solid.bin", etalon},  // needs the state p5.bin leaves
        {"rar2-unix-owner.rar", "file.txt", bytesOf("foo\n")},
        {"rar202-comment-nopsw.rar", "FILE1.TXT", bytesOf("file1\r\n")},
        {"rar202-comment-nopsw.rar", "file2.txt", bytesOf("file2\r\n")},
        {"rar15-comment.rar", "FILE2.TXT", bytesOf("baaaar\r\n")},
    };
    for (const Case& c : cases) {
        const std::vector<std::uint8_t> archive = fixtures::readFile(fixtures::testdataRar(c.archive));
        ASSERT_FALSE(archive.empty()) << c.archive;
        const Result r = extract(archive, c.entry);
        EXPECT_EQ(r.status, 1) << c.archive << " " << c.entry;
        EXPECT_EQ(r.size, c.expected.size()) << c.archive << " " << c.entry;
        EXPECT_TRUE(r.out == c.expected) << c.archive << " " << c.entry;
    }
}

TEST(MediaArchiveReal, UnreadableEntriesFailCleanly) {
    REQUIRE_TESTDATA();
    // The older 1.5 method does not decode as version 20; encrypted entries are not read at all.
    const std::vector<std::uint8_t> v15 = fixtures::readFile(fixtures::testdataRar("rar15-comment.rar"));
    expectFailure(extract(v15, "FILE1.TXT"), "version 15");
    const std::vector<std::uint8_t> psw = fixtures::readFile(fixtures::testdataRar("rar202-comment-psw.rar"));
    for (const char* name : {"FILE1.TXT", "FILE2.TXT"}) {
        // The password is given as text, as an empty string and as a null pointer; the outcome
        // must be the same refusal, and null must be tolerated.
        for (const char* password : {"password", "", static_cast<const char*>(nullptr)}) {
            media::ResourceView view = viewOf(psw);
            expectFailure(extract(view, name, password), name);
        }
    }
}

TEST(MediaArchiveReal, ListsTheBlocksUpToTheFirstSubBlock) {
    REQUIRE_TESTDATA();
    const std::vector<std::uint8_t> v2 = fixtures::readFile(fixtures::testdataRar("test_v2.rar"));
    const std::vector<media::ArchiveEntryInfo> entries = media::listEntries(viewOf(v2));
    ASSERT_EQ(entries.size(), 7u);
    const char* names[] = {"p0.bin", "p1.bin", "p2.bin", "p3.bin", "p4.bin", "p5.bin", "pMM.bin"};
    // p0.bin is stored, so its packed size equals the unpacked 16384; the other entries are
    // smaller.
    const std::uint32_t packed[] = {16384, 8245, 8244, 8184, 8182, 8185, 13321};
    const std::uint8_t methods[] = {0x30, 0x31, 0x32, 0x33, 0x34, 0x35, 0x33};
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const media::ArchiveEntryInfo& e = entries[i];
        EXPECT_EQ(e.name, names[i]);
        EXPECT_EQ(e.packedSize, packed[i]) << e.name;
        EXPECT_EQ(e.unpackedSize, 16384u) << e.name;
        EXPECT_EQ(e.method, methods[i]) << e.name;
        EXPECT_EQ(e.unpackVersion, 20) << e.name;
        EXPECT_EQ(e.flags, 0x8040) << e.name;
        EXPECT_EQ(e.crc, 0x10751ABAu) << e.name;
        // The fixed part of these file headers is 32 bytes and the name follows it, so the data of
        // p0.bin, with a six-letter name, begin 38 bytes after its header does.
        EXPECT_EQ(e.dataOffset, e.headerOffset + 32 + e.name.size()) << e.name;
        if (i > 0) {
            // Blocks lie back to back: p1.bin must start 38 + 16384 = 16422 bytes after the start
            // of p0.bin. A gap or an overlap would mean the walk had misread a size.
            EXPECT_EQ(e.headerOffset, entries[i - 1].dataOffset + entries[i - 1].packedSize) << e.name;
        }
    }
    // file.txt, then a sub-block (0x77) that ends the walk although a block of type 0x78 follows.
    const std::vector<std::uint8_t> owner = fixtures::readFile(fixtures::testdataRar("rar2-unix-owner.rar"));
    const std::vector<media::ArchiveEntryInfo> one = media::listEntries(viewOf(owner));
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0].name, "file.txt");
    EXPECT_EQ(one[0].flags, 0x8080);
}

// ---- names -----------------------------------------------------------------------------------------

TEST(MediaArchive, NameMatching) {
    struct Case {
        const char* entry;
        const char* path;
        bool match;
    };
    // Names are compared byte by byte over their full length, with ASCII case folded and both
    // slashes read as an underscore. Two separators in a row are not merged, and a path that is
    // one character short or long does not match. The bracket case catches folding by the 0x20 bit
    // alone: '[' is 0x5B and '{' is 0x7B, so they would become equal.
    const Case cases[] = {
        {"Meshes\\Crow.EMD", "Meshes/Crow.emd", true},
        {"Texture\\particle.JPG", "Texture/particle.jpg", true},
        {"Digits\\digit_0.jpg", "Digits\\digit_0.JPG", true},
        {"Texture\\Eye.tga", "Texture_Eye.tga", true},  // both separators read as `_`
        {"Texture_Eye.tga", "Texture/Eye.tga", true},
        {"Meshes\\Crow.EMD", "Meshes//Crow.emd", false},
        {"Meshes\\Crow.EMD", "Meshes/Crow.em", false},
        {"Meshes\\Crow.EMD", "Meshes/Crow.emdx", false},
        {"Meshes\\Crow.EMD", "", false},
        {"", "", true},
        {"caf\xC3\xA9", "CAF\xC3\x89", false},  // only ASCII letters fold
        {"[a]", "{A}", false},                  // neighbours of the letters stay themselves
        {"@`", "@`", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(media::entryNameMatches(c.entry, c.path), c.match) << c.entry << " / " << c.path;
    }
}

// The first and last entries have names that count as equal, so the result "crow" shows that the
// walk stops at the earlier one. A bare file name without its directory finds nothing.
TEST(MediaArchive, FindsTheFirstMatchingEntryWhateverTheSpelling) {
    const std::vector<std::uint8_t> archive = makeArchive({
        fixtures::storedEntry("Meshes\\Crow.EMD", "crow"),
        fixtures::storedEntry("Texture\\Eye.tga", "eye"),
        fixtures::storedEntry("Digits\\digit_0.jpg", "zero"),
        fixtures::storedEntry("meshes/crow.emd", "second crow"),
    });
    struct Case {
        const char* path;
        const char* expected;  // null: not found
    };
    for (const Case& c : {Case{"Meshes/Crow.emd", "crow"}, Case{"Texture_Eye.tga", "eye"},
                          Case{"Digits\\digit_0.JPG", "zero"}, Case{"Meshes//Crow.emd", nullptr},
                          Case{"Crow.emd", nullptr}}) {
        const Result r = extract(archive, c.path);
        if (c.expected == nullptr) {
            expectFailure(r, c.path);
        } else {
            EXPECT_EQ(r.status, 1) << c.path;
            EXPECT_EQ(r.out, bytesOf(c.expected)) << c.path;
            EXPECT_EQ(r.size, r.out.size()) << c.path;
        }
    }
}

// ---- views ---------------------------------------------------------------------------------------

TEST(MediaArchive, ViewsThatHoldNoArchiveFail) {
    const std::vector<std::uint8_t> good = makeArchive({fixtures::storedEntry("a.txt", "a")});
    media::ResourceView empty;
    expectFailure(extract(empty, "a.txt"), "empty view");
    media::ResourceView missing;
    media::openMediaResource(missing, 999);
    expectFailure(extract(missing, "a.txt"), "missing resource");
    media::ResourceView probe;  // the test binary's 452 is a text file, not an archive
    media::openMediaResource(probe, 452);
    // Without this check a missing resource would also make the next line pass, but for the wrong
    // reason: the point is that real bytes lacking the marker are refused.
    ASSERT_NE(probe.data, nullptr);
    expectFailure(extract(probe, "a.txt"), "no marker");

    std::vector<std::uint8_t> badMarker = good;
    // Index 6 is the last of the seven marker bytes. With 0x01 there the bytes begin like the
    // signature of the RAR 5 format, which is not accepted.
    badMarker[6] = 0x01;
    expectFailure(extract(badMarker, "a.txt"), "other marker");
    // Marker and archive header take 7 + 13 = 20 bytes, so 19 is the longest prefix that still
    // lacks a complete start.
    for (std::size_t n : {7u, 19u}) {  // marker only; archive header one byte short
        const std::vector<std::uint8_t> cut(good.begin(), good.begin() + n);
        expectFailure(extract(cut, "a.txt"), "cut at " + std::to_string(n));
        EXPECT_TRUE(media::listEntries(viewOf(cut)).empty());
    }
}

TEST(MediaArchive, TheSamePathTwiceGivesTwoEqualBuffersAndFailuresLeaveTheViewUsable) {
    const std::vector<std::uint8_t> archive = makeArchive({fixtures::storedEntry("x\\y.bin", "payload")});
    media::ResourceView view = viewOf(archive);
    view.offset = 11;  // every extraction starts over at the beginning
    const Result a = extract(view, "x/y.bin");
    // A failed lookup is placed between the two successful ones, so the second success also proves
    // that the failure did no harm to the view.
    expectFailure(extract(view, "x/z.bin"), "absent");
    const Result b = extract(view, "X/Y.BIN");
    ASSERT_EQ(a.status, 1);
    ASSERT_EQ(b.status, 1);
    EXPECT_EQ(a.out, b.out);
    EXPECT_NE(a.out.data(), b.out.data());
}

// ---- corruption -------------------------------------------------------------------------------------

TEST(MediaArchiveReal, OneChangedByteFailsTheCrcCheck) {
    REQUIRE_TESTDATA();
    const std::vector<std::uint8_t> original = fixtures::readFile(fixtures::testdataRar("test_v2.rar"));
    for (const media::ArchiveEntryInfo& e : media::listEntries(viewOf(original))) {
        // The three positions are spread over the packed data; for p1.bin with 8245 bytes they are
        // 2748, 4122 and 6596. A damaged stream may still decode to the full length, and then only
        // the checksum can tell.
        for (std::uint32_t at : {e.packedSize / 3, e.packedSize / 2, e.packedSize - e.packedSize / 5}) {
            std::vector<std::uint8_t> damaged = original;
            damaged[e.dataOffset + at] ^= 0x5A;
            expectFailure(extract(damaged, e.name), e.name + " byte " + std::to_string(at));
        }
        std::vector<std::uint8_t> wrongCrc = original;
        // The recorded CRC starts at byte 16 of a file header, after the 7 common bytes, two
        // 4-byte sizes and one single byte. Here the data are intact and only the value they are
        // compared with is wrong.
        wrongCrc[e.headerOffset + 16] ^= 1;
        expectFailure(extract(wrongCrc, e.name), e.name + " recorded CRC");
    }
}

// Every prefix of an archive, placed against an inaccessible page: an entry comes out exactly
// when all of its data are inside the prefix, and nothing reads beyond the end.
TEST(MediaArchiveReal, TruncatedArchivesFailWithoutReadingPastTheEnd) {
    REQUIRE_TESTDATA();
    for (const char* file :
         {"rar2-unix-owner.rar", "rar202-comment-nopsw.rar", "test_v2solid5.rar", "test_v2.rar"}) {
        const std::vector<std::uint8_t> full = fixtures::readFile(fixtures::testdataRar(file));
        ASSERT_FALSE(full.empty()) << file;
        const std::vector<media::ArchiveEntryInfo> entries = media::listEntries(viewOf(full));
        std::vector<std::size_t> lengths;
        // A small archive is cut at each possible length, from 0 to the whole file; the larger
        // ones would take too many extractions that way.
        if (full.size() < 10000) {
            for (std::size_t n = 0; n <= full.size(); ++n) {
                lengths.push_back(n);
            }
        } else {
            // The big one: around every block edge, and a stride through the rest.
            for (std::size_t n = 0; n <= full.size(); n += 997) {
                lengths.push_back(n);
            }
            for (const media::ArchiveEntryInfo& e : entries) {
                for (std::size_t edge : {std::size_t{e.headerOffset}, std::size_t{e.dataOffset},
                                         std::size_t{e.dataOffset} + e.packedSize}) {
                    // The lower bound is clamped to 0 because the subtraction is unsigned and
                    // would wrap for an edge in the first 40 bytes. The range of 40 on either side
                    // covers a whole 38-byte header of the entries in test_v2.rar.
                    for (std::size_t n = edge > 40 ? edge - 40 : 0; n <= edge + 40 && n <= full.size(); ++n) {
                        lengths.push_back(n);
                    }
                }
            }
        }
        for (std::size_t n : lengths) {
            const fixtures::GuardedBytes bytes(full.data(), n);
            for (const media::ArchiveEntryInfo& e : entries) {
                media::ResourceView view = bytes.view();
                const Result r = extract(view, e.name);
                // Only the end of the entry's own data counts; nothing after it has to be present.
                // This holds for solid archives too, since the entries decoded beforehand lie
                // earlier in the file.
                const bool whole = n >= std::size_t{e.dataOffset} + e.packedSize;
                ASSERT_EQ(r.status, whole ? 1 : 0) << file << " cut at " << n << ", " << e.name;
                if (!whole) {
                    ASSERT_EQ(r.size, 0u);
                    ASSERT_TRUE(r.out.empty());
                }
            }
            // The list itself is not compared, as its length varies with the cut. The call is made
            // so that a read beyond the prefix would hit the guard page.
            media::listEntries(bytes.view());
        }
    }
}

// ---- headers that lie ---------------------------------------------------------------------------------

std::vector<std::uint8_t> smallStream(const std::string& text) {
    // The stream holds a code table and one literal for each character, with no end mark: the
    // decoder stops when it has produced the size given in the entry header.
    fixtures::LzStream s;
    s.tables();
    for (char c : text) {
        s.literal(static_cast<std::uint8_t>(c));
    }
    return s.bytes();
}

TEST(MediaArchive, HeadersWithImpossibleSizesFail) {
    const std::string text = "tiny";
    const Entry good = fixtures::compressedEntry("e", smallStream(text), bytesOf(text));
    // The unchanged entry must extract, otherwise the failures below would prove nothing about the
    // changes.
    ASSERT_EQ(extract(makeArchive({good}), "e").status, 1);

    struct Case {
        const char* what;
        void (*change)(Entry&);
    };
    // Each lambda captures nothing, so it converts to the plain function pointer in Case. Where a
    // change also sets crc, the value fits the wrong output that a lenient extractor would hand
    // back, so the checksum cannot be what refuses the entry and the size check itself is tested.
    const Case cases[] = {
        {"4 GiB from a few bytes", [](Entry& e) { e.unpackedSize = 0xFFFFFFFFu; }},
        {"1 MiB from a few bytes", [](Entry& e) { e.unpackedSize = 1u << 20; }},
        // Believable for its size, but the data run out long before.
        {"40 KiB from a few bytes", [](Entry& e) { e.unpackedSize = 40000; }},
        {"stored, beyond the cap",
         [](Entry& e) {
             e.method = 0x30;
             e.unpackedSize = 0x80000000u;
         }},
        // A stored entry shorter than it claims, with the CRC of its bytes and a zero tail.
        {"stored, short",
         [](Entry& e) {
             e.method = 0x30;
             e.packed = {'a', 'b'};
             const std::vector<std::uint8_t> padded = {'a', 'b', 0, 0};
             e.unpackedSize = 4;
             e.crc = media::crc32Of(padded.data(), padded.size());
         }},
        // A last match past the end: the flush appends nothing, and the CRC recorded is that of
        // the untouched, zero-filled buffer.
        {"compressed, overshooting",
         [](Entry& e) {
             fixtures::LzStream s;
             s.tables();
             s.literal('a');
             // One literal and ten copied bytes make 11, while the entry claims 5.
             s.match(10, 1);
             e.packed = s.bytes();
             const std::vector<std::uint8_t> zeros(5, 0);
             e.unpackedSize = 5;
             e.crc = media::crc32Of(zeros.data(), zeros.size());
         }},
        {"version 12", [](Entry& e) { e.version = 12; }},
        {"version 21", [](Entry& e) { e.version = 21; }},
        {"encrypted", [](Entry& e) { e.flags |= 0x0004; }},
    };
    for (const Case& c : cases) {
        Entry e = good;
        c.change(e);
        expectFailure(extract(makeArchive({e}), "e"), c.what);
    }

    // Packed data said to run past the end of the archive.
    std::vector<std::uint8_t> archive = makeArchive({good});
    // Marker, archive header and the common bytes of the first block come to 27, which is where
    // the low byte of the packed size lies. Adding one claims a single byte more than the entry
    // has.
    const std::size_t packedField = 7 + 13 + 7;
    archive[packedField] = static_cast<std::uint8_t>(archive[packedField] + 1);
    expectFailure(extract(archive, "e"), "packed past the end");

    // Versions 13 and 20 are the accepted edges.
    for (std::uint8_t version : {13, 20}) {
        Entry e = fixtures::storedEntry("s", "stored");
        e.version = version;
        EXPECT_EQ(extract(makeArchive({e}), "s").status, 1) << int(version);
    }
    // More stored data than the entry's size: the entry's size is copied.
    Entry longer = fixtures::storedEntry("s", "abcdef");
    // Six bytes are stored but the size says three, so the checksum has to cover "abc" alone.
    longer.unpackedSize = 3;
    longer.crc = media::crc32Of(reinterpret_cast<const std::uint8_t*>("abc"), 3);
    EXPECT_EQ(extract(makeArchive({longer}), "s").out, bytesOf("abc"));
}

// Blocks of other types are stepped over by their sizes; a size too small, a size that would
// wrap, or a sub-block ends the walk.
TEST(MediaArchive, TheBlockWalk) {
    // Appends a block of 11 fixed bytes, padded up to headerSize and followed by its data if it
    // has them: a header of 20 with 100 data bytes adds 11 + 9 + 100 = 120 bytes. headerSize must
    // be at least 11, or the padding would come out negative.
    auto otherBlock = [](std::vector<std::uint8_t>& a, std::uint8_t type, std::uint16_t headerSize,
                         std::uint32_t dataSize, bool hasData) {
        platform::appendU16(a, 0);
        a.push_back(type);
        // The flag 0x8000 says that data follow the header. Without it the walk moves on by the
        // header size alone.
        platform::appendU16(a, hasData ? 0x8000 : 0);
        platform::appendU16(a, headerSize);
        platform::appendU32(a, dataSize);
        a.resize(a.size() + headerSize - 11 + (hasData ? dataSize : 0), 0x33);
    };
    const Entry before = fixtures::storedEntry("before", "1");
    const Entry after = fixtures::storedEntry("after", "2");

    std::vector<std::uint8_t> skipping = fixtures::archiveStart();
    fixtures::appendEntry(skipping, before);
    otherBlock(skipping, 0x7A, 40, 0, false);
    otherBlock(skipping, 0x75, 20, 100, true);
    fixtures::appendEntry(skipping, after);
    EXPECT_EQ(extract(skipping, "after").out, bytesOf("2"));
    // The two foreign blocks are passed over without being listed.
    EXPECT_EQ(media::listEntries(viewOf(skipping)).size(), 2u);

    struct Case {
        const char* what;
        std::uint8_t type;
        std::uint16_t headerSize;
        std::uint32_t dataSize;
    };
    for (const Case& c : {Case{"sub-block", 0x77, 40, 0}, Case{"header size 6", 0x7A, 6, 0},
                          Case{"wrapping data size", 0x75, 40, 0xFFFFFFF0u}}) {
        std::vector<std::uint8_t> a = fixtures::archiveStart();
        fixtures::appendEntry(a, before);
        const std::size_t blockAt = a.size();
        // The block is built with a regular 40-byte header and its fields are overwritten
        // afterwards, since the lambda cannot build a header as short as 6. The two bytes at 5 and
        // 6 are the header size, low byte first.
        otherBlock(a, c.type, 40, 0, false);
        a[blockAt + 5] = static_cast<std::uint8_t>(c.headerSize);
        a[blockAt + 6] = static_cast<std::uint8_t>(c.headerSize >> 8);
        // Sets the data flag 0x8000 and the size at byte 7, both low byte first. In 32 bits
        // 0xFFFFFFF0 + 40 wraps to 24, so a careless walk would land inside this same block and go
        // on from there.
        if (c.dataSize != 0) {
            a[blockAt + 3] = 0x00;
            a[blockAt + 4] = 0x80;
            for (int i = 0; i < 4; ++i) {
                a[blockAt + 7 + i] = static_cast<std::uint8_t>(c.dataSize >> (8 * i));
            }
        }
        fixtures::appendEntry(a, after);
        // Entries ahead of the bad block stay reachable; only what follows it is lost.
        EXPECT_EQ(extract(a, "before").status, 1) << c.what;
        expectFailure(extract(a, "after"), c.what);
        EXPECT_EQ(media::listEntries(viewOf(a)).size(), 1u) << c.what;
    }

    // A long name is cut to 259 bytes for matching; the walk still moves on by the header size.
    const std::string longName(300, 'n');
    std::vector<std::uint8_t> a = makeArchive({fixtures::storedEntry(longName, "long"), after});
    EXPECT_EQ(extract(a, longName.substr(0, 259)).out, bytesOf("long"));
    // The header counts all 300 bytes of the name. A walk that used the cut length would land 41
    // bytes too early and miss this entry.
    EXPECT_EQ(extract(a, "after").out, bytesOf("2"));
    EXPECT_EQ(media::listEntries(viewOf(a)).front().name.size(), 259u);
}

// In a solid archive every entry before the requested one is decoded, so one that cannot be is a
// failure there, and merely skipped in an ordinary archive.
TEST(MediaArchive, SolidArchivesDecodeEverythingBeforeTheRequestedEntry) {
    const std::string first = "first entry, solid state";
    fixtures::LzStream a;
    a.tables();
    for (char c : first) {
        a.literal(static_cast<std::uint8_t>(c));
    }
    fixtures::LzStream b;
    // This stream brings no code tables and consists of one match of 24 bytes at distance 24, the
    // length of the first entry. It can be decoded only with the tables and the window that entry
    // "a" leaves behind.
    b.match(static_cast<std::uint32_t>(first.size()), static_cast<std::uint32_t>(first.size()));
    Entry ea = fixtures::compressedEntry("a", a.bytes(), bytesOf(first));
    Entry eb = fixtures::compressedEntry("b", b.bytes(), bytesOf(first));
    // 0x0010 marks an entry that continues the state of the one before it, while 0x0008 in the
    // archive header makes the whole archive solid.
    eb.flags |= 0x0010;
    const Entry plain = fixtures::storedEntry("plain", "ok");

    EXPECT_EQ(extract(makeArchive({ea, eb}, 0x0008), "b").out, bytesOf(first));

    // The requested entry is stored and intact in both calls below, and the archives differ only
    // in the solid flag, so that flag alone decides whether the unreadable entry in front matters.
    Entry broken = ea;
    broken.version = 21;
    expectFailure(extract(makeArchive({broken, plain}, 0x0008), "plain"), "solid");
    EXPECT_EQ(extract(makeArchive({broken, plain}, 0), "plain").out, bytesOf("ok"));
    Entry locked = ea;
    locked.flags |= 0x0004;
    expectFailure(extract(makeArchive({locked, plain}, 0x0008), "plain"), "solid past an encrypted entry");
}

}  // namespace
