// What the build ships: the files under the media folder and the same bytes linked into this test
// through gravemoor_link_media.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <string>

#include "image_checks.hpp"
#include "media/media_archive.hpp"
#include "media/resources.hpp"
#include "resource_manifest.hpp"

#include <stb_image.h>

namespace {

namespace fs = std::filesystem;
using asset_checks::decodeJpeg;
using asset_checks::readFile;
using Bytes = std::vector<std::uint8_t>;

// The folder the build wrote its media files to; the build passes the path in as a macro.
const fs::path kMedia = GRAVEMOOR_MEDIA_DIR;

// Copies a linked resource out by type and id. One that is not found gives an empty vector, so the
// caller's size or content check fails.
Bytes resourceBytes(const char* type, std::uint32_t id) {
    media::ResourceView view;
    if (!media::findResource(type, id, view)) {
        return {};
    }
    return Bytes(view.data, view.data + view.size);
}

// File names without their folder; the tests put "Digits\" in front for the archive. A glyph added
// here also changes the entry count of 16 expected below.
const char* const kDigitNames[] = {"digit_0.jpg", "digit_1.jpg",   "digit_2.jpg",   "digit_3.jpg",
                                   "digit_4.jpg", "digit_5.jpg",   "digit_6.jpg",   "digit_7.jpg",
                                   "digit_8.jpg", "digit_9.jpg",   "digit_A.jpg",   "digit_M.jpg",
                                   "digit_P.jpg", "digit_dot.jpg", "digit_ddot.jpg"};

// Parsed on the first call and then shared. A read or parse failure stays in its error field, so a
// test must check that before it relies on the entries.
const asset_builder::Manifest& manifest() {
    static const asset_builder::Manifest m = asset_builder::readManifest(GRAVEMOOR_RESOURCE_MANIFEST);
    return m;
}

TEST(MediaFiles, EveryLinkedResourceIsTheFileLeftInTheMediaFolder) {
    ASSERT_EQ(manifest().error, "");
    // Every resource the saver has had since the start, so the manifest cannot lose one unseen.
    std::set<std::string> names;
    for (const asset_builder::ManifestEntry& e : manifest().entries) {
        names.insert(e.fileName());
    }
    for (const char* shipped :
         {"MediaData_452.rar", "MediaData_453.rar", "BITMAP_432.bmp", "ICON_224.bmp", "BITMAP_434.bmp",
          "BITMAP_437.bmp", "CustomData_478.tga", "CustomData_479.tga", "CustomData_480.tga",
          "CustomData_481.tga", "CustomData_483.jpg", "SOUND_468.ogg", "CustomData_474.txt",
          "CustomData_487.txt"}) {
        EXPECT_EQ(names.count(shipped), 1u) << shipped;
    }
    for (const asset_builder::ManifestEntry& e : manifest().entries) {
        const Bytes file = readFile((kMedia / e.fileName()).string());
        // A missing file and a missing resource both read as empty and would compare equal below,
        // so an empty file has to stop the test here.
        ASSERT_FALSE(file.empty()) << e.fileName();
        EXPECT_EQ(resourceBytes(e.type.c_str(), e.id), file) << e.fileName();
        // Hand-written texts ship byte for byte.
        if (!e.source.empty()) {
            const fs::path source = fs::path(GRAVEMOOR_SOURCE_DIR) / "assets" / e.source;
            EXPECT_EQ(readFile(source.string()), file) << e.source;
        }
    }
}

TEST(MediaFiles, DigitArchiveHoldsTheFolderAndFifteenStoredPictures) {
    media::ResourceView view;
    media::openMediaResource(view, media::resource_id::kDigitArchive);
    ASSERT_NE(view.data, nullptr);
    const std::vector<media::ArchiveEntryInfo> entries = media::listEntries(view);
    std::set<std::string> files;
    int folders = 0;
    for (const media::ArchiveEntryInfo& e : entries) {
        // The folder's own entry is counted apart, so that the checks below see only pictures.
        if (e.name == "Digits") {
            ++folders;
            continue;
        }
        files.insert(e.name);
        EXPECT_EQ(e.method, 0x30) << e.name;  // stored
        EXPECT_EQ(e.packedSize, e.unpackedSize) << e.name;
    }
    EXPECT_EQ(folders, 1);
    std::set<std::string> expected;
    for (const char* name : kDigitNames) {
        expected.insert(std::string("Digits\\") + name);
    }
    EXPECT_EQ(files, expected);
    // The set above would hide a picture stored twice; the full count of 15 pictures and one
    // folder does not.
    EXPECT_EQ(entries.size(), 16u);
    // Closed by an end block.
    ASSERT_GE(view.size, 7u);
    // A bare end block has seven bytes: two of checksum, one of type, two of flags and two of
    // size. Its type is therefore the fifth byte from the end.
    EXPECT_EQ(view.data[view.size - 5], 0x7B);
}

TEST(MediaFiles, SceneArchiveHasItsSixFolders) {
    media::ResourceView view;
    media::openMediaResource(view, media::resource_id::kSceneArchive);
    ASSERT_NE(view.data, nullptr);
    std::set<std::string> folders;
    for (const media::ArchiveEntryInfo& e : media::listEntries(view)) {
        // A folder has no data and carries 0x10, the directory bit of DOS and Windows attributes.
        // An empty entry without that bit goes to the other branch and is checked as a file.
        if (e.unpackedSize == 0 && e.packedSize == 0 && (e.attributes & 0x10) != 0) {
            folders.insert(e.name);
        } else {
            EXPECT_NE(e.method, 0x30) << e.name << " should be compressed";
        }
    }
    EXPECT_EQ(folders, (std::set<std::string>{"Data", "Meshes", "SFX", "Texture", "Texture\\SkyBox",
                                              "Texture\\eyes"}));
}

// The overlay darkens the scene by each picture's brightness and adds it again: black must stay
// black, the glyph must be bright, and all glyphs must share one cap line and baseline.
TEST(MediaFiles, DigitsAreBrightCentredGlyphsOnBlack) {
    media::ResourceView view;
    media::openMediaResource(view, media::resource_id::kDigitArchive);
    // First and last row with ink for each picture. They are collected first and compared in a
    // second loop, because every glyph is measured against digit_0.jpg.
    std::map<std::string, std::pair<int, int>> inkRows;
    for (const char* name : kDigitNames) {
        SCOPED_TRACE(name);
        Bytes bytes;
        std::uint32_t size = 0;
        // Letter case of the extension does not matter to the lookup; the loader asks for ".JPG".
        std::string path = std::string("Digits\\") + name;
        path.replace(path.size() - 3, 3, "JPG");
        ASSERT_EQ(media::mediaArchive().extract(bytes, size, path, view, nullptr), 1);
        EXPECT_EQ(bytes, readFile((kMedia / "stage452" / "Digits" / name).string()));
        const asset_checks::Decoded image = decodeJpeg(bytes);
        ASSERT_EQ(image.width, 64);
        ASSERT_EQ(image.height, 64);
        EXPECT_FALSE(image.progressive);
        int brightest = 0;
        // The limits start inside out, so the first ink pixel sets all four. A picture without ink
        // would keep left 64 and right -1, a middle of 31.5 that passes the centring check; the
        // brightness check is what catches it.
        int top = 64, bottom = -1, left = 64, right = -1;
        int frame = 0;
        for (int y = 0; y < 64; ++y) {
            for (int x = 0; x < 64; ++x) {
                const int r = image.at(x, y, 0), g = image.at(x, y, 1), b = image.at(x, y, 2);
                // JPEG is lossy, so the three channels of a grey pixel may come back slightly
                // apart. Within this tolerance green alone can stand for the brightness in the
                // checks below.
                EXPECT_LE(std::max({r, g, b}) - std::min({r, g, b}), 12) << "not grey at " << x << "," << y;
                brightest = std::max(brightest, g);
                // A border three pixels wide, columns and rows 0 to 2 and 61 to 63, where the
                // picture must stay almost black.
                if (x < 3 || y < 3 || x > 60 || y > 60) {
                    frame = std::max(frame, g);
                }
                if (g > 128) {
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
            }
        }
        EXPECT_GE(brightest, 245);
        EXPECT_LE(frame, 6);
        // The middle of the inked columns: ink from 20 to 43 gives 31.5. The "1" is allowed to sit
        // further off centre than the other glyphs.
        EXPECT_NEAR((left + right) / 2.0, 32.0, std::string(name) == "digit_1.jpg" ? 5.0 : 2.0);
        inkRows[name] = {top, bottom};
    }
    // Digits and letters share one cap line and baseline; the dot sits on the baseline and the
    // colon floats between the two.
    const auto [top0, bottom0] = inkRows["digit_0.jpg"];
    for (const char* name : kDigitNames) {
        const auto [top, bottom] = inkRows[name];
        const std::string n = name;
        if (n == "digit_ddot.jpg") {
            // The colon has to start more than four rows below the cap line and end more than four
            // above the baseline, so it gets neither of the checks that follow.
            EXPECT_GT(top, top0 + 4);
            EXPECT_LT(bottom, bottom0 - 4);
            continue;
        }
        EXPECT_NEAR(bottom, bottom0, 1) << name;
        if (n == "digit_dot.jpg") {
            // The dot shares the baseline but must be low: its top lies more than 20 rows under
            // the cap line.
            EXPECT_GT(top, top0 + 20);
        } else {
            EXPECT_NEAR(top, top0, 1) << name;
        }
    }
}

TEST(MediaFiles, BitmapsLoadWithTheirSizesAndDepths) {
    struct Expected {
        const char* type;
        std::uint32_t id;
        int width, height, bits;
    };
    for (const Expected& e : {Expected{"BITMAP", 432, 152, 112, 24}, Expected{"BITMAP", 434, 192, 145, 24},
                              Expected{"BITMAP", 437, 74, 75, 24}, Expected{"ICON", 224, 48, 48, 32}}) {
        SCOPED_TRACE(e.id);
        const asset_checks::BmpInfo bmp = asset_checks::decodeBmp(resourceBytes(e.type, e.id));
        EXPECT_EQ(bmp.image.width, e.width);
        EXPECT_EQ(bmp.image.height, e.height);
        EXPECT_EQ(bmp.bitsPerPixel, e.bits);
        // Of the four, only the 32-bit icon may report an alpha channel.
        EXPECT_EQ(bmp.hasAlpha, e.bits == 32);
    }
    // The icon is a shape on a clear ground: transparent corners, an opaque middle.
    const asset_checks::Decoded icon = asset_checks::decodeBmp(resourceBytes("ICON", 224)).image;
    ASSERT_EQ(icon.width, 48);
    // Channel 3 is alpha in the RGBA pixels that decodeBmp returns.
    EXPECT_EQ(icon.at(0, 0, 3), 0);
    EXPECT_EQ(icon.at(47, 47, 3), 0);
    EXPECT_EQ(icon.at(24, 28, 3), 255);
}

// A night still: a dark blue sky at the top, warm light (window, pumpkin) somewhere below. A swap
// of red and blue or an upside-down picture fails here.
TEST(MediaFiles, PreviewStillIsANightSceneTheRightWayUp) {
    const asset_checks::Decoded still = asset_checks::decodeBmp(resourceBytes("BITMAP", 432)).image;
    ASSERT_EQ(still.width, 152);
    long skyRed = 0, skyBlue = 0, total = 0;
    int warm = 0;
    for (int y = 0; y < still.height; ++y) {
        for (int x = 0; x < still.width; ++x) {
            const int r = still.at(x, y, 0), g = still.at(x, y, 1), b = still.at(x, y, 2);
            total += r + g + b;
            // The top twelve rows serve as the sky sample.
            if (y < 12) {
                skyRed += r;
                skyBlue += b;
            }
            // Warm means strong red, well above blue, with enough green to rule out pure red:
            // (230, 150, 60) counts, while the same pixel with red and blue swapped does not.
            if (r > 200 && r > b + 80 && g > 90) {
                // With 112 rows the limit is 112 / 3 = 37, so warm pixels may start at row 38. In
                // an upside-down picture the lights would land above it.
                EXPECT_GT(y, still.height / 3) << "warm light in the sky at " << x << "," << y;
                ++warm;
            }
        }
    }
    EXPECT_GT(skyBlue, skyRed * 2);
    // The sum covers three channels per pixel, so this is the mean channel value on a scale of 0
    // to 255.
    EXPECT_LT(total / (still.width * still.height * 3), 70);  // dark overall
    EXPECT_GE(warm, 8);
}

TEST(MediaFiles, LoadingPicturesHaveTheirFormats) {
    // Decodes to four channels whatever the file holds, and returns an empty vector when stb_image
    // refuses the data. The decoder's code is compiled in image_checks.cpp.
    const auto loadTga = [](const Bytes& bytes, int& w, int& h) {
        int channels = 0;
        stbi_uc* p =
            stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels, 4);
        Bytes pixels;
        if (p != nullptr) {
            pixels.assign(p, p + static_cast<std::size_t>(w) * h * 4);
            stbi_image_free(p);
        }
        return pixels;
    };
    int w = 0, h = 0;
    const Bytes plate = loadTga(resourceBytes("CustomData", 478), w, h);
    ASSERT_EQ(w, 256);
    ASSERT_EQ(h, 128);
    // The depth is read from the header bytes, since the decoded pixels have four channels in any
    // case.
    const Bytes raw = resourceBytes("CustomData", 478);
    EXPECT_EQ(raw[16], 32);        // bits per pixel
    EXPECT_EQ(raw[17] & 0x0F, 8);  // alpha bits
    EXPECT_EQ(plate[3], 0);        // clear corner
    int opaque = 0;
    // Starts at the first alpha byte and steps one RGBA pixel at a time.
    for (std::size_t i = 3; i < plate.size(); i += 4) {
        opaque += plate[i] > 240 ? 1 : 0;
    }
    EXPECT_GT(opaque, 1000);  // the lettering
    // Top rows are clear, the plate below: the origin bit is honoured.
    EXPECT_EQ(plate[(2 * 256 + 128) * 4 + 3], 0);
    // Both probes sit in column 128, the middle: the alpha of pixel (x, y) is at (y * 256 + x) * 4
    // + 3. If the rows were read in the wrong order, row 2 would come from the bottom of the
    // picture.
    EXPECT_GT(plate[(60 * 256 + 128) * 4 + 3], 150);

    for (std::uint32_t id : {479u, 480u, 481u}) {
        const Bytes cell = loadTga(resourceBytes("CustomData", id), w, h);
        // Four bytes are a single RGBA pixel. A failed decode gives none and stops here, before
        // cell[3] is read.
        ASSERT_EQ(cell.size(), 4u) << id;
        EXPECT_EQ(w, 1);
        EXPECT_EQ(cell[3], 0) << id;
    }

    const asset_checks::Decoded background = decodeJpeg(resourceBytes("CustomData", 483));
    EXPECT_EQ(background.width, 512);
    EXPECT_EQ(background.height, 512);
    EXPECT_FALSE(background.progressive);
}

// Same source, same bytes: a second run of the builder writes exactly what the build left.
TEST(MediaFiles, BuilderRunsAreByteForByteTheSame) {
    const fs::path again = fs::path(GRAVEMOOR_BINARY_DIR) / "media-determinism";
    // Files left by an earlier run that broke off would otherwise show up in the second set of
    // names.
    fs::remove_all(again);
    // The quotes keep paths with spaces together when the shell splits the command.
    const std::string command = std::string("\"") + GRAVEMOOR_ASSET_TOOL + "\" --out \"" + again.string() +
                                "\" --manifest \"" + GRAVEMOOR_RESOURCE_MANIFEST + "\"";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    std::set<std::string> first, second;
    for (const auto& [root, names] : {std::pair{kMedia, &first}, std::pair{again, &second}}) {
        for (const fs::directory_entry& e : fs::recursive_directory_iterator(root)) {
            if (e.is_regular_file()) {
                // Names are kept relative to their own root, so that the two trees can be compared
                // although they lie in different places.
                names->insert(fs::relative(e.path(), root).string());
            }
        }
    }
    EXPECT_EQ(first, second);
    for (const std::string& name : second) {
        // Comparing inside EXPECT_TRUE makes a failure print the file name and not the full
        // contents of both files.
        EXPECT_TRUE(readFile((kMedia / name).string()) == readFile((again / name).string())) << name;
    }
    fs::remove_all(again);
}

}  // namespace
