#pragma once

#include <array>
#include <cstdint>

#include "platform/gfx/resources.hpp"
#include "platform/gfx/types.hpp"

namespace gfx {

constexpr std::uint32_t kMaxTextureStages = 8;
constexpr std::uint32_t kMaxLights = 8;

// Everything a device remembers between calls, with Direct3D 8's defaults after creation and after
// every reset. Both device implementations keep their state here, so they agree on defaults and on
// which values they accept.
class StateBlock {
  public:
    StateBlock();

    // Back to the defaults of a freshly created device. ZENABLE starts on when the device has an
    // automatic depth buffer; the viewport covers the whole back buffer.
    void resetToDefaults(bool autoDepthStencil, std::uint32_t width, std::uint32_t height);

    static bool isKnown(RenderState state);
    static bool isKnown(StageState state);

    std::uint32_t renderState(RenderState state) const { return renderStates_[slotOf(state)]; }
    void setRenderState(RenderState state, std::uint32_t value) { renderStates_[slotOf(state)] = value; }
    float renderStateFloat(RenderState state) const { return bitsFloat(renderState(state)); }

    std::uint32_t stageState(std::uint32_t stage, StageState state) const {
        return stageStates_[stage][static_cast<std::uint32_t>(state)];
    }
    void setStageState(std::uint32_t stage, StageState state, std::uint32_t value) {
        stageStates_[stage][static_cast<std::uint32_t>(state)] = value;
    }

    // World, view, projection and the eight texture transforms; others are refused.
    Matrix* transform(TransformType type);
    const Matrix* transform(TransformType type) const;

    Material material;
    std::array<Light, kMaxLights> lights{};
    std::array<bool, kMaxLights> lightEnabled{};
    Viewport viewport;
    std::array<TexturePtr, kMaxTextureStages> textures{};
    std::uint32_t fvf = 0;
    VertexBufferPtr stream0;
    std::uint32_t stream0Stride = 0;
    IndexBufferPtr indices;
    std::uint32_t baseVertexIndex = 0;

  private:
    static std::uint32_t slotOf(RenderState state);

    std::array<std::uint32_t, 256> renderStates_{};
    std::array<std::array<std::uint32_t, 32>, kMaxTextureStages> stageStates_{};
    Matrix world_;
    Matrix view_;
    Matrix projection_;
    std::array<Matrix, kMaxTextureStages> textureTransforms_{};
};

}  // namespace gfx
