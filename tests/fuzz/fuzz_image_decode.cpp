// Image bytes from the media archives: decoding, and making a texture of them on the recording
// device (scaling, mip chain, conversion, S3TC blocks), must give a result for anything.
#include <cstddef>
#include <cstdint>

#include "platform/gfx/recording/recording_driver.hpp"
#include "platform/gfx/texture_loader.hpp"
#include "platform/image/decode.hpp"
#include "platform/image/dxt_encoder.hpp"
#include "platform/image/resample.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    image::Image picture;
    const bool decoded = image::decode(data, size, picture);
    if (decoded &&
        (picture.empty() || picture.rgba.size() != std::size_t{picture.width} * picture.height * 4)) {
        __builtin_trap();
    }
    if (!decoded && !picture.rgba.empty()) {
        __builtin_trap();
    }
    if (!decoded || std::uint64_t{picture.width} * picture.height > 512 * 512) {
        return 0;
    }
    image::encodeDxt(picture, image::DxtKind::Dxt3);

    // A small device, so every picture is also scaled down.
    gfx::FakeSystem system;
    gfx::FakeAdapter adapter;
    adapter.caps.maxTextureWidth = 64;
    adapter.caps.maxTextureHeight = 64;
    system.adapters.push_back(adapter);
    gfx::RecordingDriver driver(system);
    gfx::PresentParameters p;
    p.backBufferWidth = 64;
    p.backBufferHeight = 64;
    std::unique_ptr<gfx::Device> device;
    driver.createDevice(0, gfx::DeviceType::Hal, nullptr, 0, p, device);
    for (gfx::Format format : {gfx::Format::Unknown, gfx::Format::Dxt5, gfx::Format::A1R5G5B5}) {
        gfx::TexturePtr texture;
        gfx::createTextureFromFileInMemoryEx(*device, data, size, 0, 0, 0, 0, format, gfx::Pool::Managed,
                                             gfx::kDefault, gfx::kDefault, 0, nullptr, texture);
    }
    return 0;
}
