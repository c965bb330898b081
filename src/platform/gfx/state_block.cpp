/*
 * Holds a device's remembered state and restores its defaults, which come from the render and
 * stage state tables, with a few values set afterwards because they depend on the device or the
 * stage. Render states are kept in a flat array indexed through `slotOf`, and matrices are reached
 * by pointer through `transform`.
 */
#include "platform/gfx/state_block.hpp"

#include "platform/gfx/state_table.hpp"

namespace gfx {

StateBlock::StateBlock() {
    // The viewport stays 0 x 0 until a reset passes real back buffer dimensions.
    resetToDefaults(true, 0, 0);
}

bool StateBlock::isKnown(RenderState state) {
    return findRow(state) != nullptr;
}

bool StateBlock::isKnown(StageState state) {
    return findRow(state) != nullptr;
}

std::uint32_t StateBlock::slotOf(RenderState state) {
    // Our own states live past Direct3D's last one.
    if (state == RenderState::DepthClampEnable) {
        return 255;
    }
    // The mask keeps the index inside the 256 slots, but values 256 apart share one: 263 lands on
    // slot 7.
    return static_cast<std::uint32_t>(state) & 0xFF;
}

Matrix* StateBlock::transform(TransformType type) {
    return const_cast<Matrix*>(static_cast<const StateBlock*>(this)->transform(type));
}

const Matrix* StateBlock::transform(TransformType type) const {
    const auto t = static_cast<std::uint32_t>(type);
    switch (type) {
        case TransformType::World:
            return &world_;
        case TransformType::View:
            return &view_;
        case TransformType::Projection:
            return &projection_;
        default:
            break;
    }
    const auto first = static_cast<std::uint32_t>(TransformType::Texture0);
    // Texture transforms are consecutive, so `Texture0` + 2 gives index 2; `Texture0` + 8 is past
    // the end and yields null.
    if (t >= first && t < first + kMaxTextureStages) {
        return &textureTransforms_[t - first];
    }
    return nullptr;
}

void StateBlock::resetToDefaults(bool autoDepthStencil, std::uint32_t width, std::uint32_t height) {
    renderStates_.fill(0);
    for (const RenderStateRow& row : renderStateTable()) {
        setRenderState(row.state, row.initial);
    }
    // Must follow the table loop, which would otherwise overwrite it.
    setRenderState(RenderState::ZEnable, autoDepthStencil ? ZBuffer::True : ZBuffer::False);
    for (std::uint32_t stage = 0; stage < kMaxTextureStages; ++stage) {
        stageStates_[stage].fill(0);
        for (const StageStateRow& row : stageStateTable()) {
            setStageState(stage, row.state, stage == 0 ? row.stage0 : row.others);
        }
        // Each stage starts with its own number, so stage 3 gets 3, whatever the table gave it.
        setStageState(stage, StageState::TexCoordIndex, stage);
    }

    world_ = view_ = projection_ = Matrix::identity();
    textureTransforms_.fill(Matrix::identity());
    material = Material{};
    lights.fill(Light{});
    lightEnabled.fill(false);
    viewport = Viewport{0, 0, width, height, 0.0f, 1.0f};
    textures.fill(nullptr);
    fvf = 0;
    stream0.reset();
    stream0Stride = 0;
    indices.reset();
    baseVertexIndex = 0;
}

}  // namespace gfx
