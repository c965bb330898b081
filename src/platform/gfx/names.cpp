#include "platform/gfx/names.hpp"

#include <cstdio>
#include <utility>

namespace gfx {

namespace {

template <typename E>
struct Named {
    E value;
    const char* name;
};

constexpr Named<RenderState> kRenderStateNames[] = {
    {RenderState::ZEnable, "D3DRS_ZENABLE"},
    {RenderState::FillMode, "D3DRS_FILLMODE"},
    {RenderState::ShadeMode, "D3DRS_SHADEMODE"},
    {RenderState::ZWriteEnable, "D3DRS_ZWRITEENABLE"},
    {RenderState::AlphaTestEnable, "D3DRS_ALPHATESTENABLE"},
    {RenderState::LastPixel, "D3DRS_LASTPIXEL"},
    {RenderState::SrcBlend, "D3DRS_SRCBLEND"},
    {RenderState::DestBlend, "D3DRS_DESTBLEND"},
    {RenderState::CullMode, "D3DRS_CULLMODE"},
    {RenderState::ZFunc, "D3DRS_ZFUNC"},
    {RenderState::AlphaRef, "D3DRS_ALPHAREF"},
    {RenderState::AlphaFunc, "D3DRS_ALPHAFUNC"},
    {RenderState::DitherEnable, "D3DRS_DITHERENABLE"},
    {RenderState::AlphaBlendEnable, "D3DRS_ALPHABLENDENABLE"},
    {RenderState::FogEnable, "D3DRS_FOGENABLE"},
    {RenderState::SpecularEnable, "D3DRS_SPECULARENABLE"},
    {RenderState::ZVisible, "D3DRS_ZVISIBLE"},
    {RenderState::FogColor, "D3DRS_FOGCOLOR"},
    {RenderState::FogTableMode, "D3DRS_FOGTABLEMODE"},
    {RenderState::FogStart, "D3DRS_FOGSTART"},
    {RenderState::FogEnd, "D3DRS_FOGEND"},
    {RenderState::FogDensity, "D3DRS_FOGDENSITY"},
    {RenderState::EdgeAntialias, "D3DRS_EDGEANTIALIAS"},
    {RenderState::ZBias, "D3DRS_ZBIAS"},
    {RenderState::RangeFogEnable, "D3DRS_RANGEFOGENABLE"},
    {RenderState::StencilEnable, "D3DRS_STENCILENABLE"},
    {RenderState::StencilFail, "D3DRS_STENCILFAIL"},
    {RenderState::StencilZFail, "D3DRS_STENCILZFAIL"},
    {RenderState::StencilPass, "D3DRS_STENCILPASS"},
    {RenderState::StencilFunc, "D3DRS_STENCILFUNC"},
    {RenderState::StencilRef, "D3DRS_STENCILREF"},
    {RenderState::StencilMask, "D3DRS_STENCILMASK"},
    {RenderState::StencilWriteMask, "D3DRS_STENCILWRITEMASK"},
    {RenderState::TextureFactor, "D3DRS_TEXTUREFACTOR"},
    {RenderState::Wrap0, "D3DRS_WRAP0"},
    {RenderState::Clipping, "D3DRS_CLIPPING"},
    {RenderState::Lighting, "D3DRS_LIGHTING"},
    {RenderState::Ambient, "D3DRS_AMBIENT"},
    {RenderState::FogVertexMode, "D3DRS_FOGVERTEXMODE"},
    {RenderState::ColorVertex, "D3DRS_COLORVERTEX"},
    {RenderState::LocalViewer, "D3DRS_LOCALVIEWER"},
    {RenderState::NormalizeNormals, "D3DRS_NORMALIZENORMALS"},
    {RenderState::DiffuseMaterialSource, "D3DRS_DIFFUSEMATERIALSOURCE"},
    {RenderState::SpecularMaterialSource, "D3DRS_SPECULARMATERIALSOURCE"},
    {RenderState::AmbientMaterialSource, "D3DRS_AMBIENTMATERIALSOURCE"},
    {RenderState::EmissiveMaterialSource, "D3DRS_EMISSIVEMATERIALSOURCE"},
    {RenderState::VertexBlend, "D3DRS_VERTEXBLEND"},
    {RenderState::ClipPlaneEnable, "D3DRS_CLIPPLANEENABLE"},
    {RenderState::SoftwareVertexProcessing, "D3DRS_SOFTWAREVERTEXPROCESSING"},
    {RenderState::PointSize, "D3DRS_POINTSIZE"},
    {RenderState::PointSizeMin, "D3DRS_POINTSIZE_MIN"},
    {RenderState::PointSpriteEnable, "D3DRS_POINTSPRITEENABLE"},
    {RenderState::PointScaleEnable, "D3DRS_POINTSCALEENABLE"},
    {RenderState::MultiSampleAntialias, "D3DRS_MULTISAMPLEANTIALIAS"},
    {RenderState::MultiSampleMask, "D3DRS_MULTISAMPLEMASK"},
    {RenderState::ColorWriteEnable, "D3DRS_COLORWRITEENABLE"},
    {RenderState::BlendOp, "D3DRS_BLENDOP"},
    {RenderState::DepthClampEnable, "DEPTHCLAMPENABLE"},
};

constexpr Named<StageState> kStageStateNames[] = {
    {StageState::ColorOp, "D3DTSS_COLOROP"},
    {StageState::ColorArg1, "D3DTSS_COLORARG1"},
    {StageState::ColorArg2, "D3DTSS_COLORARG2"},
    {StageState::AlphaOp, "D3DTSS_ALPHAOP"},
    {StageState::AlphaArg1, "D3DTSS_ALPHAARG1"},
    {StageState::AlphaArg2, "D3DTSS_ALPHAARG2"},
    {StageState::TexCoordIndex, "D3DTSS_TEXCOORDINDEX"},
    {StageState::AddressU, "D3DTSS_ADDRESSU"},
    {StageState::AddressV, "D3DTSS_ADDRESSV"},
    {StageState::BorderColor, "D3DTSS_BORDERCOLOR"},
    {StageState::MagFilter, "D3DTSS_MAGFILTER"},
    {StageState::MinFilter, "D3DTSS_MINFILTER"},
    {StageState::MipFilter, "D3DTSS_MIPFILTER"},
    {StageState::MipMapLodBias, "D3DTSS_MIPMAPLODBIAS"},
    {StageState::MaxMipLevel, "D3DTSS_MAXMIPLEVEL"},
    {StageState::MaxAnisotropy, "D3DTSS_MAXANISOTROPY"},
    {StageState::TextureTransformFlags, "D3DTSS_TEXTURETRANSFORMFLAGS"},
    {StageState::AddressW, "D3DTSS_ADDRESSW"},
    {StageState::ColorArg0, "D3DTSS_COLORARG0"},
    {StageState::AlphaArg0, "D3DTSS_ALPHAARG0"},
    {StageState::ResultArg, "D3DTSS_RESULTARG"},
};

constexpr Named<Format> kFormatNames[] = {
    {Format::Unknown, "D3DFMT_UNKNOWN"},
    {Format::R8G8B8, "D3DFMT_R8G8B8"},
    {Format::A8R8G8B8, "D3DFMT_A8R8G8B8"},
    {Format::X8R8G8B8, "D3DFMT_X8R8G8B8"},
    {Format::R5G6B5, "D3DFMT_R5G6B5"},
    {Format::X1R5G5B5, "D3DFMT_X1R5G5B5"},
    {Format::A1R5G5B5, "D3DFMT_A1R5G5B5"},
    {Format::A4R4G4B4, "D3DFMT_A4R4G4B4"},
    {Format::A8, "D3DFMT_A8"},
    {Format::D16Lockable, "D3DFMT_D16_LOCKABLE"},
    {Format::D32, "D3DFMT_D32"},
    {Format::D15S1, "D3DFMT_D15S1"},
    {Format::D24S8, "D3DFMT_D24S8"},
    {Format::D24X8, "D3DFMT_D24X8"},
    {Format::D24X4S4, "D3DFMT_D24X4S4"},
    {Format::D16, "D3DFMT_D16"},
    {Format::Index16, "D3DFMT_INDEX16"},
    {Format::Index32, "D3DFMT_INDEX32"},
    {Format::Dxt1, "D3DFMT_DXT1"},
    {Format::Dxt2, "D3DFMT_DXT2"},
    {Format::Dxt3, "D3DFMT_DXT3"},
    {Format::Dxt4, "D3DFMT_DXT4"},
    {Format::Dxt5, "D3DFMT_DXT5"},
};

template <typename E, std::size_t N>
std::string lookUp(const Named<E> (&table)[N], E value) {
    for (const auto& entry : table) {
        if (entry.value == value) {
            return entry.name;
        }
    }
    return std::to_string(static_cast<std::uint32_t>(value));
}

}  // namespace

std::string nameOf(RenderState state) {
    return lookUp(kRenderStateNames, state);
}
std::string nameOf(StageState state) {
    return lookUp(kStageStateNames, state);
}
std::string nameOf(Format format) {
    return lookUp(kFormatNames, format);
}

std::string nameOf(TransformType type) {
    switch (type) {
        case TransformType::World:
            return "D3DTS_WORLD";
        case TransformType::View:
            return "D3DTS_VIEW";
        case TransformType::Projection:
            return "D3DTS_PROJECTION";
        default:
            break;
    }
    const auto t = static_cast<std::uint32_t>(type);
    const auto first = static_cast<std::uint32_t>(TransformType::Texture0);
    if (t >= first && t < first + 8) {
        return "D3DTS_TEXTURE" + std::to_string(t - first);
    }
    return std::to_string(t);
}

std::string nameOf(PrimitiveType type) {
    switch (type) {
        case PrimitiveType::PointList:
            return "D3DPT_POINTLIST";
        case PrimitiveType::LineList:
            return "D3DPT_LINELIST";
        case PrimitiveType::LineStrip:
            return "D3DPT_LINESTRIP";
        case PrimitiveType::TriangleList:
            return "D3DPT_TRIANGLELIST";
        case PrimitiveType::TriangleStrip:
            return "D3DPT_TRIANGLESTRIP";
        case PrimitiveType::TriangleFan:
            return "D3DPT_TRIANGLEFAN";
    }
    return std::to_string(static_cast<std::uint32_t>(type));
}

std::string valueText(RenderState state, std::uint32_t value) {
    char text[32];
    switch (state) {
        case RenderState::FogStart:
        case RenderState::FogEnd:
        case RenderState::FogDensity:
        case RenderState::PointSize:
        case RenderState::PointSizeMin:
            std::snprintf(text, sizeof text, "%g", static_cast<double>(bitsFloat(value)));
            break;
        case RenderState::FogColor:
        case RenderState::Ambient:
        case RenderState::TextureFactor:
        case RenderState::StencilMask:
        case RenderState::StencilWriteMask:
        case RenderState::MultiSampleMask:
            std::snprintf(text, sizeof text, "0x%08X", value);
            break;
        default:
            std::snprintf(text, sizeof text, "%u", value);
            break;
    }
    return text;
}

}  // namespace gfx
