/*
 * Drives the texture manager against a recording device and a recording message box sink, so that
 * tests can compare exact device calls, texture bytes and warning texts. A test first calls make()
 * with the adapter it wants, then hands pictures to createFromMemory, which answers with a slot
 * index even when the picture turns out to be bad. Where device calls are compared, finishPending
 * runs first, so that textures still in preparation are in the record. The tests cover the choice
 * of formats, sharing of slots, the second attempt after a failure, the order of results, the disk
 * cache and the limit on slots.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "image_fixtures.hpp"
#include "platform/message_box.hpp"
#include "render/texture_manager.hpp"
#include "support/recording_device_test.hpp"

namespace {

using gfx::Format;
using render::TextureManager;

// Each test describes its adapter, so the device is made by the test.
class TextureManagerTest : public fixtures::RecordingDeviceTest {
  protected:
    TextureManagerTest() { params_ = backBuffer(640, 480, false); }
    // Left empty so that no device exists before make() is called with the test's adapter.
    void SetUp() override {}
    // Can be called again within a test: device and manager are both replaced, so slots start from
    // 0 and nothing loaded earlier is known. The callback counts how often the manager asks for
    // the cursor to be hidden.
    void make(gfx::FakeAdapter adapter = {}) {
        makeDevice(std::move(adapter));
        manager_ = std::make_unique<TextureManager>();
        manager_->initialise(driver_.get(), device_.get(), Format::X8R8G8B8, nullptr,
                             [this] { ++cursorHidden_; });
    }
    // The pointer is borrowed from the slot and the index must name an existing one. It must not
    // be used after the manager is replaced or its textures are released.
    const gfx::Texture* textureAt(std::int32_t index) { return manager_->entry(index)->texture.get(); }

    // 2 x 2, rows top first: red, green / blue half transparent, white fully transparent.
    std::vector<std::uint8_t> tga() {
        return fixtures::tga32(2, 2, {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 128, 255, 255, 255, 0});
    }

    std::unique_ptr<TextureManager> manager_;
    platform::RecordingMessageBoxes boxes_;
    // Must stay below boxes_, which it refers to: members are built in this order and destroyed in
    // reverse, so the sink goes before the box list.
    platform::ScopedMessageBoxSink sink_{boxes_};
    int cursorHidden_ = 0;
};

TEST_F(TextureManagerTest, ProbesFormatsInTheirOrder) {
    make();
    EXPECT_EQ(manager_->compressedFormat(), Format::Dxt5);
    EXPECT_EQ(manager_->fallbackFormat(), Format::A1R5G5B5);
    EXPECT_EQ(manager_->maxTextureWidth(), 4096u);

    gfx::FakeAdapter plain;
    // DXT3 stands before DXT1 in this list, yet DXT1 is expected: the manager's own order decides,
    // not the adapter's. Likewise R5G6B5 is chosen as the fallback although two 32-bit formats are
    // on offer, because A1R5G5B5 is missing.
    plain.textureFormats = {Format::X8R8G8B8, Format::A8R8G8B8, Format::R5G6B5, Format::Dxt3, Format::Dxt1};
    make(plain);
    EXPECT_EQ(manager_->compressedFormat(), Format::Dxt1);  // DXT1 is asked before DXT2 and DXT3
    EXPECT_EQ(manager_->fallbackFormat(), Format::R5G6B5);
}

TEST_F(TextureManagerTest, SharesByExactNameAndFolderOnlyWhenAsked) {
    make();
    const auto bytes = tga();
    const auto a = manager_->createFromMemory(bytes.data(), bytes.size(), "digit_0.JPG", "Digits\\", true);
    const auto b = manager_->createFromMemory(bytes.data(), bytes.size(), "digit_0.JPG", "Digits\\", true);
    // Without the sharing flag a second slot is made under the same name and folder. The name
    // still resolves to slot 0 afterwards, the first of the two.
    const auto c = manager_->createFromMemory(bytes.data(), bytes.size(), "digit_0.JPG", "Digits\\", false);
    const auto d = manager_->createFromMemory(bytes.data(), bytes.size(), "digit_0.jpg", "Digits\\", true);
    const auto e = manager_->createFromMemory(bytes.data(), bytes.size(), "digit_0.JPG", "Texture\\", true);
    EXPECT_EQ(a.index, 0);
    EXPECT_EQ(b.index, 0);
    EXPECT_EQ(c.index, 1);
    EXPECT_EQ(d.index, 2);  // names compare with letter case
    EXPECT_EQ(e.index, 3);
    EXPECT_EQ(b.nameText(), "digit_0.JPG");
    EXPECT_EQ(b.folderText(), "Digits\\");
    EXPECT_TRUE(boxes_.shown.empty());
    // Asked before making anything, the manager names the slot sharing would give, and only that.
    EXPECT_EQ(manager_->sharedSlot("digit_0.JPG", "Digits\\"), 0);
    EXPECT_EQ(manager_->sharedSlot("digit_0.jpg", "Digits\\"), 2);
    EXPECT_EQ(manager_->sharedSlot("digit_1.JPG", "Digits\\"), -1);
    const std::string longName(200, 'n');
    const auto f = manager_->createFromMemory(bytes.data(), bytes.size(), longName, "Digits\\", true);
    // The stored name is shorter than the 200 characters given, so the lookup has to cut its
    // argument in the same way; comparing the full name would give -1.
    EXPECT_EQ(manager_->sharedSlot(longName, "Digits\\"), f.index);  // as cut to the slot's length
}

TEST_F(TextureManagerTest, DecodesTgaWithAlphaAndJpegToTheirPixelsWithAFullMipChain) {
    gfx::FakeAdapter noDxt;
    // With no DXT format the levels stay uncompressed, so their bytes can be compared with the
    // source pixels.
    noDxt.textureFormats = {Format::A8R8G8B8, Format::X8R8G8B8, Format::R5G6B5};
    make(noDxt);
    EXPECT_EQ(manager_->compressedFormat(), Format::Unknown);

    const auto bytes = tga();
    const auto ref = manager_->createFromMemory(bytes.data(), bytes.size(), "alpha.tga", "Texture\\", true);
    ASSERT_TRUE(manager_->entry(ref.index)->loaded);
    gfx::SurfaceDesc desc;
    textureAt(ref.index)->getLevelDesc(0, desc);
    EXPECT_EQ(desc.format, Format::A8R8G8B8);
    EXPECT_EQ(textureAt(ref.index)->getLevelCount(), 2u);
    const auto* level0 = gfx::recordedLevel(textureAt(ref.index), 0);
    ASSERT_NE(level0, nullptr);
    // A8R8G8B8 in memory: B, G, R, A.
    const std::vector<std::uint8_t> expected = {0,   0, 255, 255, 0,   255, 0,   255,
                                                255, 0, 0,   128, 255, 255, 255, 0};
    EXPECT_EQ(*level0, expected);
    const auto* level1 = gfx::recordedLevel(textureAt(ref.index), 1);
    ASSERT_EQ(level1->size(), 4u);
    // (255 + 255 + 128 + 0) / 4 is 159.5, so truncating instead of rounding would give 159.
    EXPECT_EQ((*level1)[3], 160);  // alpha: the rounded mean of 255, 255, 128 and 0

    // 16 x 8: left half orange, right half dark blue.
    std::vector<std::uint8_t> rgb;
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 16; ++x) {
            const bool left = x < 8;
            rgb.insert(rgb.end(), {static_cast<std::uint8_t>(left ? 250 : 10),
                                   static_cast<std::uint8_t>(left ? 140 : 20),
                                   static_cast<std::uint8_t>(left ? 20 : 120)});
        }
    }
    const auto jpeg = fixtures::jpeg(16, 8, rgb);
    const auto j = manager_->createFromMemory(jpeg.data(), jpeg.size(), "sky.jpg", "Texture\\", true);
    ASSERT_TRUE(manager_->entry(j.index)->loaded);
    textureAt(j.index)->getLevelDesc(0, desc);
    // A JPEG carries no alpha, so the format without it is picked, where the TGA above got
    // A8R8G8B8.
    EXPECT_EQ(desc.format, Format::X8R8G8B8);
    EXPECT_EQ(desc.width, 16u);
    EXPECT_EQ(desc.height, 8u);
    EXPECT_EQ(textureAt(j.index)->getLevelCount(), 5u);  // 16x8, 8x4, 4x2, 2x1, 1x1
    const auto& p = *gfx::recordedLevel(textureAt(j.index), 0);
    // JPEG is lossy, so channels may differ by up to 6, whereas the TGA had to match exactly.
    auto near = [](int a, int b) { return std::abs(a - b) <= 6; };
    // Row 3, column 2, at four bytes a pixel: byte 200. The right sample at column 13 is byte 244.
    // Both lie away from the colour edge at column 8, where compression blurs most.
    const std::size_t leftPixel = (3 * 16 + 2) * 4;
    const std::size_t rightPixel = (3 * 16 + 13) * 4;
    EXPECT_TRUE(near(p[leftPixel + 2], 250) && near(p[leftPixel + 1], 140) && near(p[leftPixel], 20));
    EXPECT_TRUE(near(p[rightPixel + 2], 10) && near(p[rightPixel + 1], 20) && near(p[rightPixel], 120));
    EXPECT_EQ(p[leftPixel + 3], 0xFF);
}

TEST_F(TextureManagerTest, RetriesSmallerInTheFallbackFormatOnASmallDevice) {
    gfx::FakeAdapter small;
    small.caps.maxTextureWidth = 128;
    small.caps.maxTextureHeight = 128;
    make(small);
    // One scripted result fails one CreateTexture call; the second attempt finds no failure
    // waiting and succeeds.
    record().createTextureResults = {gfx::kErrOutOfVideoMemory};  // the first attempt fails
    const auto bytes = tga();
    // Taken after make(), so calls from setting up the device stay out of the comparison.
    const std::size_t mark = record().calls.size();
    const auto ref = manager_->createFromMemory(bytes.data(), bytes.size(), "wall.tga", "Texture\\", true);
    manager_->finishPending();
    // The second attempt changes both format and size. It asks for 128 x 128, the adapter's limit
    // here, although the picture itself is only 2 x 2.
    EXPECT_EQ(record().callsSince(mark),
              (std::vector<std::string>{"CreateTexture(2x2, 0, D3DFMT_DXT5)",
                                        "CreateTexture(128x128, 0, D3DFMT_A1R5G5B5)"}));
    EXPECT_TRUE(manager_->entry(ref.index)->loaded);
    EXPECT_TRUE(boxes_.shown.empty());
}

TEST_F(TextureManagerTest, APictureThatFailsBothAttemptsWarnsOnceAndBindsNothing) {
    make();
    const std::uint8_t junk[] = {'n', 'o', 't', ' ', 'a', 'n', ' ', 'i', 'm', 'a', 'g', 'e'};
    const auto ref = manager_->createFromMemory(junk, sizeof junk, "Pumpkin.jpg", "Texture\\", true);
    // A failed picture still takes a slot, which is what lets a later request by the same name
    // find it and stay silent.
    EXPECT_EQ(ref.index, 0);
    EXPECT_FALSE(manager_->entry(0)->loaded);
    ASSERT_EQ(boxes_.shown.size(), 1u);
    EXPECT_EQ(boxes_.shown[0].text,
              "Texture Pumpkin.jpg not loaded. There why some objects will be white color.");
    EXPECT_EQ(boxes_.shown[0].caption, "Warning!");
    EXPECT_EQ(boxes_.shown[0].icon, platform::MessageBoxIcon::Warning);
    EXPECT_EQ(cursorHidden_, 1);

    // Asking again by name shares the failed slot without a second warning.
    EXPECT_EQ(manager_->createFromMemory(junk, sizeof junk, "Pumpkin.jpg", "Texture\\", true).index, 0);
    EXPECT_EQ(boxes_.shown.size(), 1u);

    const auto good = tga();
    const auto other = manager_->createFromMemory(good.data(), good.size(), "ok.tga", "Texture\\", true);
    // Must come before the mark below, or the CreateTexture call for ok.tga could land among the
    // SetTexture calls being compared.
    manager_->finishPending();
    const std::size_t mark = record().calls.size();
    manager_->apply(0, other);
    manager_->apply(0, ref);                   // the failed slot leaves the stage empty
    manager_->apply(1, render::TextureRef{});  // index -1 clears the stage
    manager_->apply(8, other);                 // no such stage
    render::TextureRef stray;
    stray.index = 40;
    manager_->apply(0, stray);  // no such slot
    // Five applies leave three calls: stage 8 and slot 40 are dropped without touching the device.
    // The good picture is tex#1 because the junk one never became a texture.
    EXPECT_EQ(
        record().callsSince(mark),
        (std::vector<std::string>{"SetTexture(0, tex#1)", "SetTexture(0, null)", "SetTexture(1, null)"}));

    // Out of video memory in both attempts has its own wording.
    record().createTextureResults = {gfx::kErrOutOfVideoMemory, gfx::kErrOutOfVideoMemory};
    manager_->createFromMemory(good.data(), good.size(), "Big.tga", "Texture\\", true);
    manager_->finishPending();
    ASSERT_EQ(boxes_.shown.size(), 2u);
    EXPECT_EQ(boxes_.shown[1].text,
              "Not enought video memory to load Big.tga. There why some objects will be white color.");
}

TEST_F(TextureManagerTest, APictureCutShortIsRefusedWhateverItsKind) {
    make();
    std::vector<std::uint8_t> rgb(16 * 16 * 3, 200);
    const std::vector<std::uint8_t> jpeg = fixtures::jpeg(16, 16, rgb);
    const std::vector<std::uint8_t> tga = fixtures::tga32(8, 8, std::vector<std::uint8_t>(8 * 8 * 4, 90));
    // The same 8 x 8 picture run-length coded: one run packet per row.
    std::vector<std::uint8_t> rle(tga.begin(), tga.begin() + 18);
    rle[2] = 10;
    for (int row = 0; row < 8; ++row) {
        // In a TGA packet the high bit marks a run and the low seven bits hold the length less
        // one, so 0x87 repeats the next four-byte pixel 8 times, a whole row.
        rle.insert(rle.end(), {0x87, 90, 90, 90, 90});
    }
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
    };
    // The cuts fall in different places: halfway through the JPEG, five bytes before the end of
    // the pixels, right after the header, and inside the last run's pixel, which keeps three of
    // its four bytes.
    const Case cases[] = {
        {"cut.jpg", {jpeg.begin(), jpeg.begin() + static_cast<std::ptrdiff_t>(jpeg.size() / 2)}},
        {"cut.tga", {tga.begin(), tga.end() - 5}},
        {"header.tga", {tga.begin(), tga.begin() + 18}},
        {"cut-rle.tga", {rle.begin(), rle.end() - 1}},
    };
    // Loading the whole run-length picture first shows that the cut one fails for its missing byte
    // and not for its coding.
    ASSERT_TRUE(manager_->createFromMemory(rle.data(), rle.size(), "whole-rle.tga", "T\\", true).index >= 0);
    ASSERT_TRUE(manager_->entry(0)->loaded);  // whole, it loads
    for (const Case& c : cases) {
        const std::size_t warned = boxes_.shown.size();
        const auto ref = manager_->createFromMemory(c.bytes.data(), c.bytes.size(), c.name, "T\\", true);
        EXPECT_FALSE(manager_->entry(ref.index)->loaded) << c.name;
        // Each name is new, so no case shares an earlier failed slot, and each must add exactly
        // one warning.
        EXPECT_EQ(boxes_.shown.size(), warned + 1) << c.name;
    }
}

TEST_F(TextureManagerTest, MakesTexturesAndWarningsInTheOrderAsked) {
    make();
    // Pictures of different sizes, so the recorded calls say which is which; every third one is junk.
    const std::uint8_t junk[] = {'j', 'u', 'n', 'k'};
    const std::size_t mark = record().calls.size();
    std::vector<std::string> expected;
    for (std::uint32_t i = 0; i < 24; ++i) {
        const std::string name = "t" + std::to_string(i);
        // Junk falls on 2, 5, 8 and so on up to 23: 8 of the 24 pictures, which leaves 16 textures
        // to be made.
        if (i % 3 == 2) {
            manager_->createFromMemory(junk, sizeof junk, name, "F\\", false);
            continue;
        }
        // The width is unique to each picture, so t0 is recorded as 1x1 and t22 as 23x1, and a
        // swapped pair would show.
        const std::uint32_t w = 1 + i;
        const auto bytes = fixtures::tga32(w, 1, std::vector<std::uint8_t>(std::size_t{w} * 4, 7));
        manager_->createFromMemory(bytes.data(), bytes.size(), name, "F\\", false);
        expected.push_back("CreateTexture(" + std::to_string(w) + "x1, 0, D3DFMT_DXT5)");
    }
    manager_->finishPending();
    std::vector<std::string> created;
    for (const std::string& call : record().callsSince(mark)) {
        // Keeps only first attempts in the compressed format, so a call for the fallback format
        // would not disturb the comparison.
        if (call.rfind("CreateTexture(", 0) == 0 && call.find("DXT5") != std::string::npos) {
            created.push_back(call);
        }
    }
    EXPECT_EQ(created, expected);
    ASSERT_EQ(boxes_.shown.size(), 8u);
    for (std::size_t k = 0; k < boxes_.shown.size(); ++k) {
        // Warning k belongs to picture 3k + 2, so the first names t2 and the last, k = 7, names
        // t23.
        EXPECT_EQ(boxes_.shown[k].text, "Texture t" + std::to_string(3 * k + 2) +
                                            " not loaded. There why some objects will be white color.");
    }
    for (std::int32_t i = 0; i < 24; ++i) {
        EXPECT_EQ(manager_->entry(i)->loaded, i % 3 != 2) << i;
    }
}

TEST_F(TextureManagerTest, CompressedTexturesComeFromTheCacheOnTheNextRunAndADamagedEntryIsMadeAgain) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("gravemoor-manager-cache-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::vector<std::uint8_t> rgba;
    for (int i = 0; i < 16 * 8; ++i) {
        rgba.insert(rgba.end(),
                    {static_cast<std::uint8_t>(i * 2), static_cast<std::uint8_t>(255 - i), 90, 255});
    }
    const auto bytes = fixtures::tga32(16, 8, rgba);
    // Stands for one start of the program: make() gives a fresh device and manager, and only the
    // folder carries over. The new manager must be told the folder before it is given the picture.
    // Levels are copied out because the next run replaces the device that recorded them.
    auto levelsOfARun = [&] {
        make();
        manager_->setCacheDirectory(dir.string());
        const auto ref =
            manager_->createFromMemory(bytes.data(), bytes.size(), "wall.tga", "Texture\\", true);
        EXPECT_TRUE(manager_->entry(ref.index)->loaded);
        std::vector<std::vector<std::uint8_t>> levels;
        for (std::uint32_t l = 0; l < textureAt(ref.index)->getLevelCount(); ++l) {
            levels.push_back(*gfx::recordedLevel(textureAt(ref.index), l));
        }
        return levels;
    };
    const auto first = levelsOfARun();
    // 16x8, 8x4, 4x2, 2x1 and 1x1.
    ASSERT_EQ(first.size(), 5u);
    std::vector<std::filesystem::path> files;
    for (const auto& f : std::filesystem::directory_iterator(dir)) {
        files.push_back(f.path());
    }
    ASSERT_EQ(files.size(), 1u);  // one entry, nothing left aside
    EXPECT_EQ(levelsOfARun(), first);
    // Replaces the entry with 13 bytes of text. The next run must give the same levels, and the
    // size check after it, over 100 bytes, shows that the entry was written anew.
    std::ofstream(files[0], std::ios::binary | std::ios::trunc) << "not a texture";
    EXPECT_EQ(levelsOfARun(), first);
    EXPECT_GT(std::filesystem::file_size(files[0]), 100u);  // made again and kept
    std::filesystem::remove_all(dir);
}

TEST_F(TextureManagerTest, HoldsAThousandSlotsAndReleasesEveryLoadedTexture) {
    make();
    const auto bytes = fixtures::tga32(1, 1, {1, 2, 3, 4});
    for (int i = 0; i < render::kMaxTextures; ++i) {
        // Slots are handed out in ascending order without gaps. ASSERT stops at the first wrong
        // index instead of repeating the failure for each later slot.
        ASSERT_EQ(
            manager_->createFromMemory(bytes.data(), bytes.size(), "t" + std::to_string(i), "F\\", false)
                .index,
            i);
    }
    const auto refused = manager_->createFromMemory(bytes.data(), bytes.size(), "one too many", "F\\", false);
    // When full, the manager answers -1 and leaves the count as it is.
    EXPECT_EQ(refused.index, -1);
    EXPECT_EQ(manager_->count(), render::kMaxTextures);
    // Sharing still finds existing slots when all are taken.
    EXPECT_EQ(manager_->createFromMemory(bytes.data(), bytes.size(), "t7", "F\\", true).index, 7);

    // A weak pointer does not keep the texture alive, so it expires only if releaseAll drops the
    // last owning reference.
    std::weak_ptr<gfx::Texture> watch = manager_->entry(3)->texture;
    manager_->releaseAll();
    EXPECT_TRUE(watch.expired());
    EXPECT_FALSE(manager_->entry(3)->loaded);
    // Releasing frees the textures but keeps the slots, so indices handed out earlier still name
    // their entries, now marked as not loaded.
    EXPECT_EQ(manager_->count(), render::kMaxTextures);

    // Without a device nothing is made.
    TextureManager idle;
    EXPECT_EQ(idle.createFromMemory(bytes.data(), bytes.size(), "x", "y", true).index, -1);
}

}  // namespace
