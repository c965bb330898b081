/*
 * Exercises the on-disk cache of prepared textures against a private temporary folder. The fixture
 * builds one small TGA; the tests prepare it, store the result and load it back under equal and
 * altered keys. They then damage the stored file by hand and age entries to drive trimming, which
 * goes by the files' write times. The damage test depends on the entry's byte layout, so a change
 * of that layout must be carried into its offsets.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "image_fixtures.hpp"
#include "media/crc32.hpp"
#include "render/texture_cache.hpp"

namespace {

namespace fs = std::filesystem;
using gfx::Format;

class TextureCacheTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id keeps test processes running at the same time out of each other's folder.
        // Nothing creates the folder here, so the first store() has to.
        dir_ = fs::temp_directory_path() / ("gravemoor-texture-cache-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        caps_.maxTextureWidth = caps_.maxTextureHeight = 4096;
        std::vector<std::uint8_t> rgba;
        // 32 pixels with varied colour and alternating alpha. The factors keep each value within a
        // byte: the last pixel, i = 31, has red 248 and blue 250 - 217 = 33.
        for (int i = 0; i < 8 * 4; ++i) {
            rgba.insert(rgba.end(),
                        {static_cast<std::uint8_t>(i * 8), 40, static_cast<std::uint8_t>(250 - i * 7),
                         static_cast<std::uint8_t>(i % 2 ? 255 : 30)});
        }
        picture_ = fixtures::tga32(8, 4, rgba);
    }
    void TearDown() override { fs::remove_all(dir_); }

    gfx::PreparedTexture prepare(Format format) const {
        return gfx::prepareTextureFromFileInMemory(picture_.data(), picture_.size(), gfx::kFromFile,
                                                   gfx::kFromFile, 0, format, 0, caps_);
    }
    std::vector<std::uint8_t> readFile(const std::string& path) const {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    void writeFile(const std::string& path, const std::vector<std::uint8_t>& bytes) const {
        // The temporary stream closes at the end of the statement, so the bytes are on file before
        // the next cache call reads them.
        std::ofstream(path, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    fs::path dir_;
    gfx::Caps caps_;
    std::vector<std::uint8_t> picture_;
};

TEST_F(TextureCacheTest, KeepsWhatWasMadeAndFindsItOnlyForTheSamePictureFormatAndLimit) {
    const render::TextureCache cache(dir_.string());
    // The folder does not exist yet, and that must read as a plain miss.
    EXPECT_FALSE(cache.load(picture_.data(), picture_.size(), Format::Dxt5, caps_));
    const gfx::PreparedTexture made = prepare(Format::Dxt5);
    ASSERT_EQ(made.result, gfx::kOk);
    ASSERT_EQ(made.levels.size(), 4u);  // 8x4, 4x2, 2x1, 1x1
    cache.store(picture_.data(), picture_.size(), Format::Dxt5, caps_, made);

    const auto kept = cache.load(picture_.data(), picture_.size(), Format::Dxt5, caps_);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->result, gfx::kOk);
    EXPECT_EQ(kept->width, 8u);
    EXPECT_EQ(kept->height, 4u);
    EXPECT_EQ(kept->format, Format::Dxt5);
    EXPECT_EQ(kept->levelCount, made.levelCount);
    EXPECT_EQ(kept->info.width, 8u);
    EXPECT_EQ(kept->info.format, Format::A8R8G8B8);
    EXPECT_EQ(kept->levels, made.levels);

    EXPECT_FALSE(cache.load(picture_.data(), picture_.size(), Format::Dxt1, caps_));
    gfx::Caps small = caps_;
    // The picture is 8 wide, so a limit of 4 would give a different texture; the limits therefore
    // belong to the key.
    small.maxTextureWidth = 4;
    EXPECT_FALSE(cache.load(picture_.data(), picture_.size(), Format::Dxt5, small));
    std::vector<std::uint8_t> other = picture_;
    // One flipped bit leaves the length unchanged, so a key made of the size alone would wrongly
    // match.
    other.back() ^= 1;
    EXPECT_FALSE(cache.load(other.data(), other.size(), Format::Dxt5, caps_));
    // Nothing is kept without a folder.
    EXPECT_FALSE(render::TextureCache("").load(picture_.data(), picture_.size(), Format::Dxt5, caps_));
}

TEST_F(TextureCacheTest, IgnoresAnEntryThatIsDamagedOrBelongsToAnotherPicture) {
    const render::TextureCache cache(dir_.string());
    cache.store(picture_.data(), picture_.size(), Format::Dxt5, caps_, prepare(Format::Dxt5));
    const std::string path = cache.pathFor(picture_.data(), picture_.size(), Format::Dxt5, caps_);
    const std::vector<std::uint8_t> good = readFile(path);
    // Guards the fixed offsets used below, the furthest of which is 72, and the positions counted
    // back from the end.
    ASSERT_GT(good.size(), 100u);

    // Rewrites the check value at the end, so that only the content's own checks can refuse it.
    auto resealed = [](std::vector<std::uint8_t> bytes) {
        const std::uint32_t crc = media::crc32Of(bytes.data(), bytes.size() - 4);
        for (int i = 0; i < 4; ++i) {
            bytes[bytes.size() - 4 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(crc >> (8 * i));
        }
        return bytes;
    };
    std::vector<std::uint8_t> payload = good;
    // Ten bytes from the end lies before the four-byte check value. This copy is not resealed, so
    // the CRC is what refuses it.
    payload[good.size() - 10] ^= 0x40;
    std::vector<std::uint8_t> magic = good;
    magic[0] = 'X';
    std::vector<std::uint8_t> levelSize = good;
    // Offset 72 is 4 + 4 bytes of magic and version, 32 of key and 32 of header.
    levelSize[4 + 4 + 32 + 32] += 1;  // the first level's size, after the version, key and header
    std::vector<std::uint8_t> otherKey = good;
    // The key starts at offset 8 and the hash 8 bytes into it, at 16. The file keeps the name of
    // the requested picture, so only the key stored inside can tell them apart.
    otherKey[4 + 4 + 8] ^= 1;  // the picture's hash
    std::vector<std::uint8_t> longer = good;
    // The extra byte goes in front of the check value, so that resealing still overwrites the last
    // four bytes.
    longer.insert(longer.end() - 4, 0);
    const struct {
        const char* what;
        std::vector<std::uint8_t> bytes;
    } cases[] = {
        {"a flipped payload bit", payload},
        {"cut short", {good.begin(), good.begin() + static_cast<std::ptrdiff_t>(good.size() / 2)}},
        {"empty", {}},
        {"another magic", resealed(magic)},
        {"a level size that does not fit its picture", resealed(levelSize)},
        {"another picture's key", resealed(otherKey)},
        {"a byte too many", resealed(longer)},
    };
    for (const auto& c : cases) {
        writeFile(path, c.bytes);
        EXPECT_FALSE(cache.load(picture_.data(), picture_.size(), Format::Dxt5, caps_)) << c.what;
    }
    // The intact bytes load again under the same path, which shows that the refusals came from the
    // content.
    writeFile(path, good);
    EXPECT_TRUE(cache.load(picture_.data(), picture_.size(), Format::Dxt5, caps_));
}

}  // namespace

TEST_F(TextureCacheTest, TrimmingDropsTheLongestUnusedEntriesAndNothingElse) {
    const render::TextureCache cache(dir_.string());
    const gfx::PreparedTexture made = prepare(Format::Dxt5);
    ASSERT_EQ(made.result, gfx::kOk);
    // Three pictures' entries, written an hour, two hours and three hours ago.
    std::vector<std::vector<std::uint8_t>> pictures;
    std::vector<std::string> paths;
    const auto now = fs::file_time_type::clock::now();
    for (int i = 0; i < 3; ++i) {
        std::vector<std::uint8_t> p = picture_;
        // XOR with 1, 2 and 3 gives three distinct keys. All entries store the same texture, so
        // they have equal sizes and the budgets can be counted in whole entries.
        p.back() = static_cast<std::uint8_t>(p.back() ^ (i + 1));
        cache.store(p.data(), p.size(), Format::Dxt5, caps_, made);
        paths.push_back(cache.pathFor(p.data(), p.size(), Format::Dxt5, caps_));
        fs::last_write_time(paths.back(), now - std::chrono::hours(i + 1));
        pictures.push_back(p);
    }
    const std::uintmax_t entry = fs::file_size(paths[0]);
    // Reading an entry makes it the newest.
    ASSERT_TRUE(cache.load(pictures[2].data(), pictures[2].size(), Format::Dxt5, caps_));
    // What is not the cache's own stays whatever its age: other names, a folder, a link to an entry.
    const fs::path foreign = dir_ / "notes.txt";
    writeFile(foreign.string(), std::vector<std::uint8_t>(5000, 1));
    // This folder and the link below carry names shaped like the cache's own entries, so the name
    // alone must not decide what is removed.
    fs::create_directory(dir_ / "0123456789abcdef01234567-1-2x2.tex");
    fs::create_symlink(paths[0], dir_ / "fedcba9876543210fedcba98-1-2x2.tex");
    // A write that never finished goes once it is an hour old, a recent one stays.
    const fs::path oldAside = paths[1] + ".part123-4";
    const fs::path newAside = paths[1] + ".part123-5";
    writeFile(oldAside.string(), {1, 2, 3});
    writeFile(newAside.string(), {1, 2, 3});
    fs::last_write_time(oldAside, now - std::chrono::hours(2));
    fs::last_write_time(foreign, now - std::chrono::hours(30));

    // Room for two entries: of those unused since the run began (half an hour ago), the one
    // unused the longest goes.
    EXPECT_EQ(cache.trim(2 * entry, now - std::chrono::minutes(30)), 2 * entry);
    EXPECT_TRUE(fs::exists(paths[0]));
    EXPECT_FALSE(fs::exists(paths[1]));
    EXPECT_TRUE(fs::exists(paths[2]));
    EXPECT_FALSE(fs::exists(oldAside));
    EXPECT_TRUE(fs::exists(newAside));
    EXPECT_TRUE(fs::exists(foreign));
    EXPECT_TRUE(fs::is_directory(dir_ / "0123456789abcdef01234567-1-2x2.tex"));
    EXPECT_TRUE(fs::is_symlink(dir_ / "fedcba9876543210fedcba98-1-2x2.tex"));
    // Nothing used since the run began goes, even over the budget.
    EXPECT_EQ(cache.trim(0, now - std::chrono::minutes(90)), 2 * entry);
    EXPECT_EQ(cache.trim(0, now - std::chrono::minutes(30)), entry);
    EXPECT_FALSE(fs::exists(paths[0]));
    EXPECT_TRUE(fs::exists(paths[2]));
    EXPECT_EQ(cache.trim(0, now + std::chrono::hours(1)), 0u);
    EXPECT_FALSE(fs::exists(paths[2]));
    // A missing folder is an empty cache.
    EXPECT_EQ(render::TextureCache((dir_ / "none").string()).trim(0, now), 0u);
}
