/*
 * Carries a rendering test from an offscreen device to single pixel values. A test creates a
 * device, fills a vertex buffer from one of the vertex structs, draws it as a strip, then presents
 * and reads the frame back to look at pixels and channels. The struct, its format code and the
 * stride must agree from the buffer to the draw. Checks use EXPECT, so a failed call marks the
 * test but the helper runs on.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/gfx/gl/gl_driver.hpp"
#include "platform/image/png_writer.hpp"
#include "support/offscreen_gl.hpp"

namespace gfxtest {

// A pre-transformed vertex: screen pixels, z, reciprocal w, colour, one set of coordinates.
struct ScreenVertex {
    float x, y, z, rhw;
    std::uint32_t colour;
    float u, v;
};
// Paired with ScreenVertex: a change to the struct's fields or their order needs a new code here.
constexpr std::uint32_t kScreenFvf = 0x144;

// A lit vertex: position, normal, colour, one set of coordinates.
struct LitVertex {
    float x, y, z;
    float nx, ny, nz;
    std::uint32_t colour;
    float u, v;
};
constexpr std::uint32_t kLitFvf = 0x152;

// Returns whatever createDevice left in the pointer, even after a recorded failure, so test it
// before use.
inline std::unique_ptr<gfx::Device> offscreenDevice(gfx::Driver& driver, std::uint32_t w, std::uint32_t h,
                                                    gfx::Format format = gfx::Format::X8R8G8B8,
                                                    gfx::MultiSampleType samples = 0) {
    gfx::PresentParameters p = fixtures::offscreenParameters({w, h, format, true, samples});
    std::unique_ptr<gfx::Device> device;
    EXPECT_EQ(driver.createDevice(0, gfx::DeviceType::Hal, nullptr,
                                  gfx::CreateFlags::HardwareVertexProcessing, p, device),
              gfx::kOk);
    return device;
}

template <typename Vertex>
gfx::VertexBufferPtr makeBuffer(gfx::Device& device, const std::vector<Vertex>& vertices, std::uint32_t fvf) {
    gfx::VertexBufferPtr vb;
    // In bytes, not vertices: four ScreenVertex of 28 bytes make 112.
    const auto bytes = static_cast<std::uint32_t>(vertices.size() * sizeof(Vertex));
    EXPECT_EQ(device.createVertexBuffer(bytes, gfx::Usage::WriteOnly, fvf, gfx::Pool::Managed, vb), gfx::kOk);
    void* data = nullptr;
    EXPECT_EQ(vb->lock(0, 0, data, 0), gfx::kOk);
    std::memcpy(data, vertices.data(), bytes);
    vb->unlock();
    return vb;
}

// A strip over the pixel rectangle [x0, x1) x [y0, y1).
inline std::vector<ScreenVertex> screenQuad(float x0, float y0, float x1, float y1, std::uint32_t colour,
                                            float z = 0.5f) {
    // The first three corners form one triangle and the last three the other, sharing the edge
    // from (x0, y0) to (x1, y1).
    return {{x0, y1, z, 1.0f, colour, 0.0f, 1.0f},
            {x0, y0, z, 1.0f, colour, 0.0f, 0.0f},
            {x1, y1, z, 1.0f, colour, 1.0f, 1.0f},
            {x1, y0, z, 1.0f, colour, 1.0f, 0.0f}};
}

// Two strip triangles take four vertices, so vb must hold at least that many.
inline void drawStrip(gfx::Device& device, const gfx::VertexBufferPtr& vb, std::uint32_t fvf,
                      std::uint32_t stride) {
    device.setVertexShader(fvf);
    device.setStreamSource(0, vb, stride);
    EXPECT_EQ(device.drawPrimitive(gfx::PrimitiveType::TriangleStrip, 0, 2), gfx::kOk);
}

// Presents, reads back what the viewer sees and leaves it as a PNG under the build folder.
inline gfx::FrontBufferCopy presentAndRead(gfx::Device& device, const std::string& name) {
    EXPECT_EQ(device.present(), gfx::kOk);
    gfx::FrontBufferCopy frame;
    EXPECT_EQ(device.getFrontBuffer(frame), gfx::kOk);
    const std::filesystem::path dir = std::filesystem::path(GRAVEMOOR_BINARY_DIR) / "test-output" / "gfx";
    std::filesystem::create_directories(dir);
    image::writePngArgb((dir / (name + ".png")).string(), frame.width, frame.height, frame.pixels, false);
    return frame;
}

// Drops the top byte, so expected colours are written as 0xRRGGBB. Rows are f.width pixels apart:
// at width 640, (3, 2) is index 1283.
inline std::uint32_t at(const gfx::FrontBufferCopy& f, std::uint32_t x, std::uint32_t y) {
    return f.pixels[static_cast<std::size_t>(y) * f.width + x] & 0xFFFFFF;
}

// Shift 16, 8 or 0 picks red, green or blue; the signed result lets two channels be subtracted.
inline int channel(std::uint32_t rgb, int shift) {
    return static_cast<int>((rgb >> shift) & 0xFF);
}

}  // namespace gfxtest
