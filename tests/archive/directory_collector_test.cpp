/*
 * Builds small trees in temporary folders, runs packer::collectDirectory on them and checks the
 * entry list it returns: names relative to the root, the folder mark, order, contents, skipped
 * links and refused inputs. The last test goes one step further and hands the lists of two equal
 * trees to packer::packArchive, comparing the finished archives. Each test makes its own TempDir,
 * so none depends on what another wrote.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "archive_test_support.hpp"
#include "rar_packer.hpp"

namespace {

namespace fs = std::filesystem;
using archive_test::Bytes;

TEST(CollectDirectory, FoldersBecomeEntriesAndNamesSortByByte) {
    archive_test::TempDir dir;
    const fs::path root = dir.path() / "media";
    // Made in an order unlike the sorted one; 'B' < '_' < 'a' byte-wise, and a folder's own
    // entry comes before its contents.
    archive_test::writeFile(root / "sound" / "z.ogg", Bytes{1, 2, 3});
    archive_test::writeFile(root / "Sky" / "b.jpg", Bytes{4});
    archive_test::writeFile(root / "Sky" / "Deep" / "a.tga", Bytes{});
    archive_test::writeFile(root / "a_b.txt", Bytes{'x'});
    fs::create_directories(root / "Empty");

    const auto entries = packer::collectDirectory(root);
    std::vector<std::string> names;
    for (const auto& e : entries) {
        // The slash is added here only to show the folder flag in the comparison; entry names join
        // their levels with a backslash and have no trailing separator.
        names.push_back(e.name + (e.folder ? "/" : ""));
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Empty/", "Sky/", "Sky\\Deep/", "Sky\\Deep\\a.tga",
                                               "Sky\\b.jpg", "a_b.txt", "sound/", "sound\\z.ogg"}));
    // These indexes rest on the order checked above: 7 is sound\z.ogg and 0 is the folder Empty.
    EXPECT_EQ(entries[7].data, (Bytes{1, 2, 3}));
    EXPECT_TRUE(entries[0].data.empty());
}

TEST(CollectDirectory, LinksAreNeverFollowedButNamed) {
    archive_test::TempDir dir;
    const fs::path root = dir.path() / "media";
    const fs::path outside = dir.path() / "outside";
    archive_test::writeFile(outside / "secret.txt", Bytes{'s'});
    archive_test::writeFile(root / "kept.txt", Bytes{'k'});
    fs::create_directory_symlink(outside, root / "linked_folder");
    fs::create_symlink(outside / "secret.txt", root / "linked_file");

    std::vector<fs::path> skipped;
    const auto entries = packer::collectDirectory(root, &skipped);
    // Stops the test before entries[0] is read from a list that may be empty.
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].name, "kept.txt");
    // The order in which links are reported is left open, so both sides are put in path order;
    // linked_file comes before linked_folder because 'i' < 'o'.
    std::sort(skipped.begin(), skipped.end());
    EXPECT_EQ(skipped, (std::vector<fs::path>{root / "linked_file", root / "linked_folder"}));
}

TEST(CollectDirectory, RefusesWhatCannotBePacked) {
    archive_test::TempDir dir;
    EXPECT_THROW(packer::collectDirectory(dir.path() / "missing"), std::runtime_error);
    archive_test::writeFile(dir.path() / "file", Bytes{1});
    EXPECT_THROW(packer::collectDirectory(dir.path() / "file"), std::runtime_error);
    // A '\' in a file name would read as a folder separator.
    archive_test::writeFile(dir.path() / "tree" / "a\\b", Bytes{1});
    EXPECT_THROW(packer::collectDirectory(dir.path() / "tree"), std::runtime_error);
}

TEST(CollectDirectory, SameTreeSameArchive) {
    archive_test::TempDir dir;
    for (const char* name : {"b/2.bin", "a/1.bin", "c.txt"}) {
        archive_test::writeFile(dir.path() / "one" / name, archive_test::randomBytes(2000, 1));
    }
    // The same files written in the other order, with other times.
    for (const char* name : {"c.txt", "a/1.bin", "b/2.bin"}) {
        archive_test::writeFile(dir.path() / "two" / name, archive_test::randomBytes(2000, 1));
    }
    // Puts one file 50 hours back, so an archive that took over file times would differ between
    // the trees.
    fs::last_write_time(dir.path() / "two" / "c.txt",
                        fs::file_time_type::clock::now() - std::chrono::hours(50));
    for (const auto method : {packer::PackMethod::Stored, packer::PackMethod::Compressed}) {
        packer::PackOptions options;
        options.method = method;
        EXPECT_EQ(packer::packArchive(packer::collectDirectory(dir.path() / "one"), options),
                  packer::packArchive(packer::collectDirectory(dir.path() / "two"), options));
    }
}

}  // namespace
