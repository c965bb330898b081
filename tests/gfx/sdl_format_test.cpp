#include <gtest/gtest.h>

#include <SDL.h>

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

}  // namespace
