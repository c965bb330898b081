#include <gtest/gtest.h>

#include <unistd.h>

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
        dir_ = fs::temp_directory_path() / ("gravemoor-texture-cache-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        caps_.maxTextureWidth = caps_.maxTextureHeight = 4096;
        std::vector<std::uint8_t> rgba;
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
        std::ofstream(path, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    fs::path dir_;
    gfx::Caps caps_;
    std::vector<std::uint8_t> picture_;
};

TEST_F(TextureCacheTest, KeepsWhatWasMadeAndFindsItOnlyForTheSamePictureFormatAndLimit) {
    const render::TextureCache cache(dir_.string());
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
    small.maxTextureWidth = 4;
    EXPECT_FALSE(cache.load(picture_.data(), picture_.size(), Format::Dxt5, small));
    std::vector<std::uint8_t> other = picture_;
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
    payload[good.size() - 10] ^= 0x40;
    std::vector<std::uint8_t> magic = good;
    magic[0] = 'X';
    std::vector<std::uint8_t> levelSize = good;
    levelSize[4 + 4 + 32 + 32] += 1;  // the first level's size, after the version, key and header
    std::vector<std::uint8_t> otherKey = good;
    otherKey[4 + 4 + 8] ^= 1;  // the picture's hash
    std::vector<std::uint8_t> longer = good;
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
    writeFile(path, good);
    EXPECT_TRUE(cache.load(picture_.data(), picture_.size(), Format::Dxt5, caps_));
}

}  // namespace
