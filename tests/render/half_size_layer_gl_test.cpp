// The half-size layer on the OpenGL device: light drawn into it lands where the same draws at full
// size would put it, behind what the frame's depth hides, inside the viewport, and the device's
// target, viewport and states come back as they were.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "platform/image/png_writer.hpp"
#include "render/device_state.hpp"
#include "render/half_size_layer.hpp"
#include "render/vertex_kinds.hpp"
#include "support/gl_test.hpp"

namespace {

using gfx::RenderState;

constexpr std::uint32_t kWidth = 640;
constexpr std::uint32_t kHeight = 480;
// More than any viewport of the tests.
constexpr render::ViewportArea kWhole{0, 0, 4096, 4096};

std::uint32_t grey(std::uint32_t level) {
    return 0xFF000000 | (level << 16) | (level << 8) | level;
}

int blue(std::uint32_t argb) {
    return static_cast<int>(argb & 0xFF);
}

class HalfSizeLayerGl : public fixtures::GlTest {
  protected:
    void SetUp() override {
        if (!openGl({kWidth, kHeight})) {
            return;
        }
        render::applyBaseDeviceState(*device_);
        ASSERT_EQ(pool_.createVertexBuffer(quad_, render::kLitVertexFormat, 6), gfx::kOk);
        // Positions are given in clip space: x and y -1..1 across the viewport (y up), depth 0..1.
        for (auto t : {gfx::TransformType::World, gfx::TransformType::View, gfx::TransformType::Projection}) {
            device_->setTransform(t, gfx::Matrix::identity());
        }
    }

    void drawQuad(float x0, float y0, float x1, float y1, float z, std::uint32_t colour) {
        const render::LitVertex v[6] = {
            {x0, y0, z, 0, 0, -1, colour, 0, 1}, {x0, y1, z, 0, 0, -1, colour, 0, 0},
            {x1, y1, z, 0, 0, -1, colour, 1, 0}, {x0, y0, z, 0, 0, -1, colour, 0, 1},
            {x1, y1, z, 0, 0, -1, colour, 1, 0}, {x1, y0, z, 0, 0, -1, colour, 1, 1},
        };
        ASSERT_TRUE(pool_.fillVertices(quad_, v, sizeof(v)));
        device_->setVertexShader(render::kLitVertexFormat);
        pool_.bindVertices(0, quad_);
        device_->setTexture(0, nullptr);
        device_->drawPrimitive(gfx::PrimitiveType::TriangleList, 0, 2);
    }

    // An opaque grey block over the left half, then two lights added over the whole: one behind
    // the block, one in front of it across the top quarter; the lights through the layer or not.
    gfx::FrontBufferCopy frame(bool layered, const std::string& name) {
        device_->clear(gfx::ClearFlags::Target | gfx::ClearFlags::ZBuffer, 0xFF000000, 1.0f, 0);
        device_->beginScene();
        device_->setRenderState(RenderState::Lighting, 0);
        device_->setRenderState(RenderState::CullMode, gfx::Cull::None);
        device_->setRenderState(RenderState::ZEnable, gfx::ZBuffer::True);
        device_->setRenderState(RenderState::ZWriteEnable, 1);
        device_->setRenderState(RenderState::AlphaBlendEnable, 0);
        drawQuad(-1, -1, 0, 1, 0.3f, grey(48));
        device_->setRenderState(RenderState::AlphaBlendEnable, 1);
        device_->setRenderState(RenderState::SrcBlend, gfx::Blend::SrcAlpha);
        device_->setRenderState(RenderState::DestBlend, gfx::Blend::One);
        device_->setRenderState(RenderState::ZWriteEnable, 0);
        if (layered) {
            EXPECT_TRUE(layer_.begin(*device_, pool_));
        }
        drawQuad(-1, -1, 1, 1, 0.5f, grey(100));
        drawQuad(-1, 0.5f, 1, 1, 0.1f, grey(40));
        if (layered) {
            layer_.end(*device_, pool_, kWhole);
        }
        device_->endScene();
        device_->present();
        gfx::FrontBufferCopy f;
        EXPECT_EQ(device_->getFrontBuffer(f), gfx::kOk);
        const auto dir = std::filesystem::path(GRAVEMOOR_BINARY_DIR) / "test-output" / "render";
        std::filesystem::create_directories(dir);
        image::writePngArgb((dir / (name + ".png")).string(), f.width, f.height, f.pixels, false);
        return f;
    }

    render::VertexBufferHandle quad_;
    render::HalfSizeLayer layer_;
};

TEST_F(HalfSizeLayerGl, LightAddedAtHalfSizeLandsWhereTheFullSizeDrawPutsIt) {
    const gfx::FrontBufferCopy full = frame(false, "layer_full");
    const gfx::FrontBufferCopy half = frame(true, "layer_half");
    ASSERT_EQ(half.pixels.size(), full.pixels.size());
    struct Spot {
        const char* what;
        std::uint32_t x, y;
        int level;
    };
    // The light behind the block is hidden by it; the light in front adds over both.
    const Spot spots[] = {{"block", 100, 300, 48},
                          {"light behind the block's depth", 500, 300, 100},
                          {"front light over the block", 100, 40, 88},
                          {"both lights", 500, 40, 140}};
    for (const Spot& s : spots) {
        EXPECT_EQ(blue(full.pixels[s.y * kWidth + s.x]), s.level) << s.what;
        EXPECT_NEAR(blue(half.pixels[s.y * kWidth + s.x]), s.level, 1) << s.what;
    }
    // Away from the block's edge and the front light's edge the pictures agree to a level; along
    // them the layer's pixels soften the step over a full-size pixel or two.
    int differing = 0;
    for (std::uint32_t y = 0; y < kHeight; ++y) {
        for (std::uint32_t x = 0; x < kWidth; ++x) {
            const int d = std::abs(blue(half.pixels[y * kWidth + x]) - blue(full.pixels[y * kWidth + x]));
            const bool nearEdge =
                (x + 3 > kWidth / 2 && x < kWidth / 2 + 3) || (y + 3 > kHeight / 4 && y < kHeight / 4 + 3);
            if (!nearEdge) {
                EXPECT_LE(d, 1) << x << "," << y;
            }
            differing += d > 1;
        }
    }
    EXPECT_LT(differing, static_cast<int>(3 * (kWidth + kHeight)));
}

TEST_F(HalfSizeLayerGl, TheDeviceIsLeftAsItWasAroundTheLayer) {
    device_->beginScene();
    device_->setRenderState(RenderState::AlphaBlendEnable, 1);
    device_->setRenderState(RenderState::ZEnable, gfx::ZBuffer::True);
    gfx::SurfacePtr target;
    gfx::SurfacePtr depth;
    device_->getRenderTarget(target);
    device_->getDepthStencilSurface(depth);
    const gfx::Viewport viewport{40, 30, 320, 240, 0, 1};
    device_->setViewport(viewport);
    auto expectFrameTarget = [&](const char* when) {
        gfx::SurfacePtr t;
        gfx::SurfacePtr d;
        gfx::Viewport v;
        device_->getRenderTarget(t);
        device_->getDepthStencilSurface(d);
        device_->getViewport(v);
        EXPECT_EQ(t, target) << when;
        EXPECT_EQ(d, depth) << when;
        EXPECT_EQ(v, viewport) << when;
    };

    // A blend that does not add cannot be drawn apart: the layer declines and changes nothing.
    device_->setRenderState(RenderState::DestBlend, gfx::Blend::InvSrcAlpha);
    EXPECT_FALSE(layer_.begin(*device_, pool_));
    expectFrameTarget("declined");

    device_->setRenderState(RenderState::DestBlend, gfx::Blend::One);
    device_->setRenderState(RenderState::SrcBlend, gfx::Blend::SrcAlpha);
    device_->setTextureStageState(0, gfx::StageState::AddressU, gfx::TextureAddress::Wrap);
    device_->setTextureStageState(0, gfx::StageState::MipFilter, gfx::TextureFilter::Linear);
    ASSERT_TRUE(layer_.begin(*device_, pool_));
    gfx::Viewport inside;
    device_->getViewport(inside);
    EXPECT_EQ(inside, (gfx::Viewport{20, 15, 160, 120, 0, 1}));
    layer_.end(*device_, pool_, kWhole);
    expectFrameTarget("after the layer");
    std::uint32_t v = 0;
    for (auto [state, was] : {std::pair{RenderState::ZEnable, std::uint32_t{gfx::ZBuffer::True}},
                              std::pair{RenderState::SrcBlend, std::uint32_t{gfx::Blend::SrcAlpha}},
                              std::pair{RenderState::DestBlend, std::uint32_t{gfx::Blend::One}}}) {
        device_->getRenderState(state, v);
        EXPECT_EQ(v, was) << static_cast<int>(state);
    }
    device_->getTextureStageState(0, gfx::StageState::AddressU, v);
    EXPECT_EQ(v, gfx::TextureAddress::Wrap);
    device_->getTextureStageState(0, gfx::StageState::MipFilter, v);
    EXPECT_EQ(v, gfx::TextureFilter::Linear);
    device_->endScene();
}

// Light drawn through the layer in a viewport smaller than the target stays inside that viewport.
TEST_F(HalfSizeLayerGl, TheLayerKeepsToTheViewport) {
    device_->clear(gfx::ClearFlags::Target | gfx::ClearFlags::ZBuffer, 0xFF000000, 1.0f, 0);
    device_->beginScene();
    const gfx::Viewport viewport{101, 51, 401, 301, 0, 1};
    device_->setViewport(viewport);
    device_->setRenderState(RenderState::Lighting, 0);
    device_->setRenderState(RenderState::CullMode, gfx::Cull::None);
    device_->setRenderState(RenderState::ZEnable, gfx::ZBuffer::True);
    device_->setRenderState(RenderState::ZWriteEnable, 0);
    device_->setRenderState(RenderState::AlphaBlendEnable, 1);
    device_->setRenderState(RenderState::SrcBlend, gfx::Blend::One);
    device_->setRenderState(RenderState::DestBlend, gfx::Blend::One);
    ASSERT_TRUE(layer_.begin(*device_, pool_));
    drawQuad(-1, -1, 1, 1, 0.5f, grey(90));
    layer_.end(*device_, pool_, kWhole);
    device_->endScene();
    device_->present();
    gfx::FrontBufferCopy f;
    ASSERT_EQ(device_->getFrontBuffer(f), gfx::kOk);
    int outside = 0;
    int dimInside = 0;
    for (std::uint32_t y = 0; y < kHeight; ++y) {
        for (std::uint32_t x = 0; x < kWidth; ++x) {
            const bool in = x >= viewport.x && x < viewport.x + viewport.width && y >= viewport.y &&
                            y < viewport.y + viewport.height;
            const int level = blue(f.pixels[y * kWidth + x]);
            outside += !in && level != 0;
            dimInside += in && std::abs(level - 90) > 1;
        }
    }
    EXPECT_EQ(outside, 0);
    // Only the odd last column and row may fall half a layer pixel short.
    EXPECT_LE(dimInside, static_cast<int>(viewport.width + viewport.height));
}

}  // namespace
