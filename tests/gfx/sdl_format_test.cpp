#include <gtest/gtest.h>

#include <SDL.h>

#include <vector>

#include "platform/gfx/gl/gl_driver.hpp"

namespace {

TEST(SdlPixelFormats, MapByLayoutNotByBitCount) {
    using gfx::Format;
    struct Case {
        std::uint32_t sdl;
        Format format;
    };
    // A 24-bit-depth desktop is a 32-bit pixel with an unused byte: X8R8G8B8, so desktop settings
    // keep 32 bits; only the packed 3-byte layout is R8G8B8.
    for (const Case& c :
         {Case{SDL_PIXELFORMAT_RGB888, Format::X8R8G8B8}, Case{SDL_PIXELFORMAT_XRGB8888, Format::X8R8G8B8},
          Case{SDL_PIXELFORMAT_ARGB8888, Format::A8R8G8B8}, Case{SDL_PIXELFORMAT_RGB565, Format::R5G6B5},
          Case{SDL_PIXELFORMAT_RGB24, Format::R8G8B8}, Case{SDL_PIXELFORMAT_ARGB1555, Format::A1R5G5B5},
          Case{SDL_PIXELFORMAT_INDEX8, Format::Unknown}, Case{SDL_PIXELFORMAT_UNKNOWN, Format::Unknown}}) {
        EXPECT_EQ(gfx::gl::formatOfSdlPixelFormat(c.sdl), c.format) << SDL_GetPixelFormatName(c.sdl);
    }
}

TEST(SdlDesktop, AScaledDesktopIsTakenAtTheOutputsOwnMode) {
    using gfx::DisplayMode;
    using gfx::Format;
    const auto mode = [](std::uint32_t w, std::uint32_t h) {
        return DisplayMode{w, h, 60, Format::X8R8G8B8};
    };
    struct Case {
        std::vector<DisplayMode> modes;
        DisplayMode desktop;
        std::uint32_t width, height;
    };
    const Case cases[] = {
        // Scale 2: SDL lists the output's mode and smaller ones of its own making.
        {{mode(800, 600), mode(720, 480), mode(640, 480), mode(400, 300)}, mode(400, 300), 800, 600},
        // Scale 1.5, where the scaled size is rounded.
        {{mode(1920, 1080), mode(1280, 720)}, mode(1280, 720), 1920, 1080},
        {{mode(2560, 1600), mode(1707, 1067)}, mode(1707, 1067), 2560, 1600},
        // Scale 1, and a larger mode of other proportions, which is no scale of the desktop.
        {{mode(1024, 768), mode(800, 600)}, mode(1024, 768), 1024, 768},
        {{mode(2560, 1080), mode(1280, 720)}, mode(1280, 720), 1280, 720},
        {{}, mode(640, 480), 640, 480},
    };
    for (const Case& c : cases) {
        const DisplayMode got = gfx::gl::desktopInPixels(c.modes, c.desktop);
        EXPECT_EQ(got.width, c.width) << c.desktop.width;
        EXPECT_EQ(got.height, c.height) << c.desktop.width;
        EXPECT_EQ(got.refreshRate, c.desktop.refreshRate);
    }
}

}  // namespace
