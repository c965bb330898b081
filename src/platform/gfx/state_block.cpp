#include "platform/gfx/state_block.hpp"

namespace gfx {

namespace {

constexpr RenderState kKnownRenderStates[] = {
    RenderState::ZEnable,
    RenderState::FillMode,
    RenderState::ShadeMode,
    RenderState::ZWriteEnable,
    RenderState::AlphaTestEnable,
    RenderState::LastPixel,
    RenderState::SrcBlend,
    RenderState::DestBlend,
    RenderState::CullMode,
    RenderState::ZFunc,
    RenderState::AlphaRef,
    RenderState::AlphaFunc,
    RenderState::DitherEnable,
    RenderState::AlphaBlendEnable,
    RenderState::FogEnable,
    RenderState::SpecularEnable,
    RenderState::ZVisible,
    RenderState::FogColor,
    RenderState::FogTableMode,
    RenderState::FogStart,
    RenderState::FogEnd,
    RenderState::FogDensity,
    RenderState::EdgeAntialias,
    RenderState::ZBias,
    RenderState::RangeFogEnable,
    RenderState::StencilEnable,
    RenderState::StencilFail,
    RenderState::StencilZFail,
    RenderState::StencilPass,
    RenderState::StencilFunc,
    RenderState::StencilRef,
    RenderState::StencilMask,
    RenderState::StencilWriteMask,
    RenderState::TextureFactor,
    RenderState::Wrap0,
    RenderState::Clipping,
    RenderState::Lighting,
    RenderState::Ambient,
    RenderState::FogVertexMode,
    RenderState::ColorVertex,
    RenderState::LocalViewer,
    RenderState::NormalizeNormals,
    RenderState::DiffuseMaterialSource,
    RenderState::SpecularMaterialSource,
    RenderState::AmbientMaterialSource,
    RenderState::EmissiveMaterialSource,
    RenderState::VertexBlend,
    RenderState::ClipPlaneEnable,
    RenderState::SoftwareVertexProcessing,
    RenderState::PointSize,
    RenderState::PointSizeMin,
    RenderState::PointSpriteEnable,
    RenderState::PointScaleEnable,
    RenderState::MultiSampleAntialias,
    RenderState::MultiSampleMask,
    RenderState::ColorWriteEnable,
    RenderState::BlendOp,
    RenderState::DepthClampEnable,
};

constexpr StageState kKnownStageStates[] = {
    StageState::ColorOp,
    StageState::ColorArg1,
    StageState::ColorArg2,
    StageState::AlphaOp,
    StageState::AlphaArg1,
    StageState::AlphaArg2,
    StageState::TexCoordIndex,
    StageState::AddressU,
    StageState::AddressV,
    StageState::BorderColor,
    StageState::MagFilter,
    StageState::MinFilter,
    StageState::MipFilter,
    StageState::MipMapLodBias,
    StageState::MaxMipLevel,
    StageState::MaxAnisotropy,
    StageState::TextureTransformFlags,
    StageState::AddressW,
    StageState::ColorArg0,
    StageState::AlphaArg0,
    StageState::ResultArg,
};

constexpr std::uint32_t kStencilKeep = 1;

}  // namespace

StateBlock::StateBlock() {
    resetToDefaults(true, 0, 0);
}

bool StateBlock::isKnown(RenderState state) {
    for (RenderState s : kKnownRenderStates) {
        if (s == state) {
            return true;
        }
    }
    return false;
}

bool StateBlock::isKnown(StageState state) {
    for (StageState s : kKnownStageStates) {
        if (s == state) {
            return true;
        }
    }
    return false;
}

std::uint32_t StateBlock::slotOf(RenderState state) {
    // Our own states live past Direct3D's last one.
    if (state == RenderState::DepthClampEnable) {
        return 255;
    }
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
    if (t >= first && t < first + kMaxTextureStages) {
        return &textureTransforms_[t - first];
    }
    return nullptr;
}

void StateBlock::resetToDefaults(bool autoDepthStencil, std::uint32_t width, std::uint32_t height) {
    renderStates_.fill(0);
    auto set = [this](RenderState s, std::uint32_t v) { setRenderState(s, v); };
    set(RenderState::ZEnable, autoDepthStencil ? ZBuffer::True : ZBuffer::False);
    set(RenderState::FillMode, FillMode::Solid);
    set(RenderState::ShadeMode, ShadeMode::Gouraud);
    set(RenderState::ZWriteEnable, 1);
    set(RenderState::LastPixel, 1);
    set(RenderState::SrcBlend, Blend::One);
    set(RenderState::DestBlend, Blend::Zero);
    set(RenderState::CullMode, Cull::Ccw);
    set(RenderState::ZFunc, Cmp::LessEqual);
    set(RenderState::AlphaFunc, Cmp::Always);
    set(RenderState::FogEnd, floatBits(1.0f));
    set(RenderState::FogDensity, floatBits(1.0f));
    set(RenderState::StencilFail, kStencilKeep);
    set(RenderState::StencilZFail, kStencilKeep);
    set(RenderState::StencilPass, kStencilKeep);
    set(RenderState::StencilFunc, Cmp::Always);
    set(RenderState::StencilMask, 0xFFFFFFFFu);
    set(RenderState::StencilWriteMask, 0xFFFFFFFFu);
    set(RenderState::TextureFactor, 0xFFFFFFFFu);
    set(RenderState::Clipping, 1);
    set(RenderState::Lighting, 1);
    set(RenderState::ColorVertex, 1);
    set(RenderState::LocalViewer, 1);
    set(RenderState::DiffuseMaterialSource, MaterialSource::Color1);
    set(RenderState::SpecularMaterialSource, MaterialSource::Color2);
    set(RenderState::AmbientMaterialSource, MaterialSource::Material);
    set(RenderState::EmissiveMaterialSource, MaterialSource::Material);
    set(RenderState::PointSize, floatBits(1.0f));
    set(RenderState::PointSizeMin, floatBits(1.0f));
    set(RenderState::MultiSampleAntialias, 1);
    set(RenderState::MultiSampleMask, 0xFFFFFFFFu);
    set(RenderState::ColorWriteEnable, 0xF);
    set(RenderState::BlendOp, BlendOp::Add);

    for (std::uint32_t stage = 0; stage < kMaxTextureStages; ++stage) {
        auto& s = stageStates_[stage];
        s.fill(0);
        auto put = [&s](StageState st, std::uint32_t v) { s[static_cast<std::uint32_t>(st)] = v; };
        put(StageState::ColorOp, stage == 0 ? TextureOp::Modulate : TextureOp::Disable);
        put(StageState::ColorArg1, TextureArg::Texture);
        put(StageState::ColorArg2, TextureArg::Current);
        put(StageState::AlphaOp, stage == 0 ? TextureOp::SelectArg1 : TextureOp::Disable);
        put(StageState::AlphaArg1, TextureArg::Texture);
        put(StageState::AlphaArg2, TextureArg::Current);
        put(StageState::TexCoordIndex, stage);
        put(StageState::AddressU, TextureAddress::Wrap);
        put(StageState::AddressV, TextureAddress::Wrap);
        put(StageState::AddressW, TextureAddress::Wrap);
        put(StageState::MagFilter, TextureFilter::Point);
        put(StageState::MinFilter, TextureFilter::Point);
        put(StageState::MipFilter, TextureFilter::None);
        put(StageState::MaxAnisotropy, 1);
        put(StageState::ColorArg0, TextureArg::Current);
        put(StageState::AlphaArg0, TextureArg::Current);
        put(StageState::ResultArg, TextureArg::Current);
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
