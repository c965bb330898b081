/*
 * Builds the four-vertex quad that the caller keeps for overlays, then draws a background and four
 * corner pictures with it in two presented frames. The pictures are decoded before the first
 * frame, and the quad is refilled, bound and drawn once per picture, so call order decides what
 * lies on top. The blend states and the alpha operation of stage 0 are read before drawing and
 * written back once the textures are released.
 */
#include "render/loading_screen.hpp"

#include <array>

#include "media/resources.hpp"
#include "platform/gfx/texture_loader.hpp"
#include "render/vertex_kinds.hpp"

namespace render {

namespace {

// Tries the picture at its own size and format, then once more as 128 x 128 in R5G6B5 if that
// fails. A resource that is not found takes the same path with null bytes and size 0, so the
// caller must allow for an empty texture.
gfx::TexturePtr loadPicture(gfx::Device& device, std::uint32_t id) {
    media::ResourceView view;
    const bool found = media::findResource("CustomData", id, view);
    gfx::TexturePtr texture;
    const void* bytes = found ? view.data : nullptr;
    const std::size_t size = found ? view.size : 0;
    if (gfx::failed(gfx::createTextureFromFileInMemoryEx(
            device, bytes, size, gfx::kFromFile, gfx::kFromFile, 0, 0, gfx::Format::Unknown,
            gfx::Pool::Managed, gfx::kDefault, gfx::kDefault, 0, nullptr, texture))) {
        gfx::createTextureFromFileInMemoryEx(device, bytes, size, 128, 128, 0, 0, gfx::Format::R5G6B5,
                                             gfx::Pool::Managed, gfx::kDefault, gfx::kDefault, 0, nullptr,
                                             texture);
    }
    return texture;
}

}  // namespace

void showLoadingScreen(gfx::Device& device, BufferPool& pool, VertexBufferHandle& overlayQuad,
                       std::uint32_t& frameParity, LogSink& log, const std::function<void()>& shown) {
    log.write("Load Not_table_alpha texture complete");

    overlayQuad = kNoBuffer;
    pool.createVertexBuffer(overlayQuad, kScreenVertexFormat, 4);
    // Only the texture coordinates differ here; the quad lambda refills the buffer with a real
    // rectangle before each draw.
    const ScreenVertex corners[4] = {
        {0.0f, 0.0f, 0.99f, 1.0f, 0xFFFFFFFF, 0.0f, 1.0f},
        {0.0f, 0.0f, 0.99f, 1.0f, 0xFFFFFFFF, 0.0f, 0.0f},
        {0.0f, 0.0f, 0.99f, 1.0f, 0xFFFFFFFF, 1.0f, 1.0f},
        {0.0f, 0.0f, 0.99f, 1.0f, 0xFFFFFFFF, 1.0f, 0.0f},
    };
    pool.fillVertices(overlayQuad, corners, sizeof corners);

    gfx::TexturePtr background = loadPicture(device, media::resource_id::kLoadingBackground);
    gfx::TexturePtr bottomRight = loadPicture(device, 478);
    gfx::TexturePtr bottomLeft = loadPicture(device, 479);
    gfx::TexturePtr topLeft = loadPicture(device, 481);
    gfx::TexturePtr topRight = loadPicture(device, 480);
    log.write("Load Loading Texture complete.");

    // Read before the loop, which changes all four. The depth test is not saved: each frame ends
    // by turning it on.
    std::uint32_t blendEnable = 0;
    std::uint32_t srcBlend = 0;
    std::uint32_t destBlend = 0;
    std::uint32_t alphaOp = 0;
    device.getRenderState(gfx::RenderState::AlphaBlendEnable, blendEnable);
    device.getRenderState(gfx::RenderState::SrcBlend, srcBlend);
    device.getRenderState(gfx::RenderState::DestBlend, destBlend);
    device.getTextureStageState(0, gfx::StageState::AlphaOp, alphaOp);

    // x, y, w and h are fractions of the viewport. All pictures share one buffer, so it has to be
    // refilled before each draw; a strip of 2 triangles uses its 4 vertices.
    auto quad = [&](const gfx::TexturePtr& texture, float x, float y, float w, float h) {
        pool.fillScreenQuad(overlayQuad, x, y, w, h, 0xFFFFFFFF, 0.0f, 0.0f, 1.0f, 1.0f);
        device.setTexture(0, texture);
        pool.bindVertices(0, overlayQuad);
        device.drawPrimitive(gfx::PrimitiveType::TriangleStrip, 0, 2);
    };
    for (int frame = 0; frame < 2; ++frame) {
        // Only depth is cleared, because the background covers the colour of the whole viewport.
        device.clear(gfx::ClearFlags::ZBuffer, 0, 1.0f, 0);
        device.beginScene();
        gfx::Viewport vp;
        device.getViewport(vp);
        device.setRenderState(gfx::RenderState::ZEnable, gfx::ZBuffer::False);
        device.setRenderState(gfx::RenderState::AlphaBlendEnable, 0);
        quad(background, 0.0f, 0.0f, 1.0f, 1.0f);

        device.setRenderState(gfx::RenderState::AlphaBlendEnable, 1);
        device.setRenderState(gfx::RenderState::SrcBlend, gfx::Blend::SrcAlpha);
        device.setRenderState(gfx::RenderState::DestBlend, gfx::Blend::InvSrcAlpha);
        device.setTextureStageState(0, gfx::StageState::AlphaOp, gfx::TextureOp::Modulate);
        // Turns 256 x 128 pixels into viewport fractions. At 1024 x 768, fw is 0.25 and fh about
        // 0.167, so the bottom right picture starts at x 0.75 and y 0.833.
        const float fw = 256.0f / static_cast<float>(vp.width);
        const float fh = 128.0f / static_cast<float>(vp.height);
        quad(bottomRight, 1.0f - fw, 1.0f - fh, fw, fh);
        quad(bottomLeft, 0.0f, 1.0f - fh, fw, fh);
        quad(topLeft, 0.0f, 0.0f, fw, fh);
        quad(topRight, 1.0f - fw, 0.0f, fw, fh);

        device.setRenderState(gfx::RenderState::ZEnable, gfx::ZBuffer::True);
        device.endScene();
        // Flipped once per frame, so after two frames it has its entry value again: 0, 1, 0.
        frameParity = 1 - frameParity;
        device.present();
        // An empty callback, the default argument, would throw if it were called.
        if (frame == 0 && shown) {
            shown();
        }
    }
    log.write("Draw Loading Screen complete.");
    // The last corner picture is still bound to stage 0, so it is unbound before the textures are
    // released.
    device.setTexture(0, nullptr);
    background.reset();
    bottomRight.reset();
    bottomLeft.reset();
    topLeft.reset();
    topRight.reset();
    log.write("Unload Loading Data complete.");

    device.setRenderState(gfx::RenderState::AlphaBlendEnable, blendEnable);
    device.setRenderState(gfx::RenderState::SrcBlend, srcBlend);
    device.setRenderState(gfx::RenderState::DestBlend, destBlend);
    device.setTextureStageState(0, gfx::StageState::AlphaOp, alphaOp);
}

}  // namespace render
