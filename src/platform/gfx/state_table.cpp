/*
 * Holds the fixed tables of render states and texture-stage states, with each state's printed name
 * and starting value, and looks rows up in them. Both tables are constexpr arrays that live as
 * long as the program, so the spans and row pointers handed out stay valid and need no release. A
 * state without a row is unknown to findRow, so a new enumerator in types.hpp needs a row here as
 * well. Nothing is changed at run time, so lookups may come in any order.
 */
#include "platform/gfx/state_table.hpp"

#include <bit>

namespace gfx {
namespace {

using enum ValueShape;
using RS = RenderState;
using SS = StageState;

// Render states are 32-bit integers, so a float default is stored as its bit pattern: 1.0f becomes
// 0x3F800000. Writing a plain 1 in a Float row would read back as a tiny number close to zero.
// bit_cast is used because floatBits in types.hpp is not constexpr.
constexpr std::uint32_t kOneF = std::bit_cast<std::uint32_t>(1.0f);
// Every bit set. For the stencil and multisample masks this lets all bits through; for
// TextureFactor, read as 0xAARRGGBB, it is opaque white.
constexpr std::uint32_t kAll = 0xFFFFFFFFu;
// Direct3D's number for the stencil operation that leaves the stored value alone. Stencil
// operations have no struct of their own in types.hpp, so the number is named here.
constexpr std::uint32_t kStencilKeep = 1;

// The defaults are Direct3D 8's.
constexpr RenderStateRow kRenderStates[] = {
    {RS::ZEnable, "D3DRS_ZENABLE", ZBuffer::False, Number},
    {RS::FillMode, "D3DRS_FILLMODE", FillMode::Solid, Number},
    {RS::ShadeMode, "D3DRS_SHADEMODE", ShadeMode::Gouraud, Number},
    {RS::ZWriteEnable, "D3DRS_ZWRITEENABLE", 1, Number},
    {RS::AlphaTestEnable, "D3DRS_ALPHATESTENABLE", 0, Number},
    {RS::LastPixel, "D3DRS_LASTPIXEL", 1, Number},
    {RS::SrcBlend, "D3DRS_SRCBLEND", Blend::One, Number},
    {RS::DestBlend, "D3DRS_DESTBLEND", Blend::Zero, Number},
    {RS::CullMode, "D3DRS_CULLMODE", Cull::Ccw, Number},
    {RS::ZFunc, "D3DRS_ZFUNC", Cmp::LessEqual, Number},
    {RS::AlphaRef, "D3DRS_ALPHAREF", 0, Number},
    {RS::AlphaFunc, "D3DRS_ALPHAFUNC", Cmp::Always, Number},
    {RS::DitherEnable, "D3DRS_DITHERENABLE", 0, Number},
    {RS::AlphaBlendEnable, "D3DRS_ALPHABLENDENABLE", 0, Number},
    {RS::FogEnable, "D3DRS_FOGENABLE", 0, Number},
    {RS::SpecularEnable, "D3DRS_SPECULARENABLE", 0, Number},
    {RS::ZVisible, "D3DRS_ZVISIBLE", 0, Number},
    {RS::FogColor, "D3DRS_FOGCOLOR", 0, Hex},
    {RS::FogTableMode, "D3DRS_FOGTABLEMODE", FogMode::None, Number},
    {RS::FogStart, "D3DRS_FOGSTART", 0, Float},
    {RS::FogEnd, "D3DRS_FOGEND", kOneF, Float},
    {RS::FogDensity, "D3DRS_FOGDENSITY", kOneF, Float},
    {RS::EdgeAntialias, "D3DRS_EDGEANTIALIAS", 0, Number},
    {RS::ZBias, "D3DRS_ZBIAS", 0, Number},
    {RS::RangeFogEnable, "D3DRS_RANGEFOGENABLE", 0, Number},
    {RS::StencilEnable, "D3DRS_STENCILENABLE", 0, Number},
    {RS::StencilFail, "D3DRS_STENCILFAIL", kStencilKeep, Number},
    {RS::StencilZFail, "D3DRS_STENCILZFAIL", kStencilKeep, Number},
    {RS::StencilPass, "D3DRS_STENCILPASS", kStencilKeep, Number},
    {RS::StencilFunc, "D3DRS_STENCILFUNC", Cmp::Always, Number},
    {RS::StencilRef, "D3DRS_STENCILREF", 0, Number},
    {RS::StencilMask, "D3DRS_STENCILMASK", kAll, Hex},
    {RS::StencilWriteMask, "D3DRS_STENCILWRITEMASK", kAll, Hex},
    {RS::TextureFactor, "D3DRS_TEXTUREFACTOR", kAll, Hex},
    {RS::Wrap0, "D3DRS_WRAP0", 0, Number},
    {RS::Clipping, "D3DRS_CLIPPING", 1, Number},
    {RS::Lighting, "D3DRS_LIGHTING", 1, Number},
    {RS::Ambient, "D3DRS_AMBIENT", 0, Hex},
    {RS::FogVertexMode, "D3DRS_FOGVERTEXMODE", FogMode::None, Number},
    {RS::ColorVertex, "D3DRS_COLORVERTEX", 1, Number},
    {RS::LocalViewer, "D3DRS_LOCALVIEWER", 1, Number},
    {RS::NormalizeNormals, "D3DRS_NORMALIZENORMALS", 0, Number},
    {RS::DiffuseMaterialSource, "D3DRS_DIFFUSEMATERIALSOURCE", MaterialSource::Color1, Number},
    {RS::SpecularMaterialSource, "D3DRS_SPECULARMATERIALSOURCE", MaterialSource::Color2, Number},
    {RS::AmbientMaterialSource, "D3DRS_AMBIENTMATERIALSOURCE", MaterialSource::Material, Number},
    {RS::EmissiveMaterialSource, "D3DRS_EMISSIVEMATERIALSOURCE", MaterialSource::Material, Number},
    {RS::VertexBlend, "D3DRS_VERTEXBLEND", 0, Number},
    {RS::ClipPlaneEnable, "D3DRS_CLIPPLANEENABLE", 0, Number},
    {RS::SoftwareVertexProcessing, "D3DRS_SOFTWAREVERTEXPROCESSING", 0, Number},
    {RS::PointSize, "D3DRS_POINTSIZE", kOneF, Float},
    {RS::PointSizeMin, "D3DRS_POINTSIZE_MIN", kOneF, Float},
    {RS::PointSpriteEnable, "D3DRS_POINTSPRITEENABLE", 0, Number},
    {RS::PointScaleEnable, "D3DRS_POINTSCALEENABLE", 0, Number},
    {RS::MultiSampleAntialias, "D3DRS_MULTISAMPLEANTIALIAS", 1, Number},
    {RS::MultiSampleMask, "D3DRS_MULTISAMPLEMASK", kAll, Hex},
    {RS::ColorWriteEnable, "D3DRS_COLORWRITEENABLE", 0xF, Number},
    {RS::BlendOp, "D3DRS_BLENDOP", BlendOp::Add, Number},
    {RS::DepthClampEnable, "DEPTHCLAMPENABLE", 0, Number},
};

// The third column is for stage 0 and the fourth for every later stage. They differ only in
// ColorOp and AlphaOp: stage 0 modulates colour and takes alpha from its first argument, while the
// others start disabled, so a new device uses a single texture stage until a caller enables more.
// The 0 in both TexCoordIndex columns is only a placeholder, because the real default depends on
// the stage number.
constexpr StageStateRow kStageStates[] = {
    {SS::ColorOp, "D3DTSS_COLOROP", TextureOp::Modulate, TextureOp::Disable},
    {SS::ColorArg1, "D3DTSS_COLORARG1", TextureArg::Texture, TextureArg::Texture},
    {SS::ColorArg2, "D3DTSS_COLORARG2", TextureArg::Current, TextureArg::Current},
    {SS::AlphaOp, "D3DTSS_ALPHAOP", TextureOp::SelectArg1, TextureOp::Disable},
    {SS::AlphaArg1, "D3DTSS_ALPHAARG1", TextureArg::Texture, TextureArg::Texture},
    {SS::AlphaArg2, "D3DTSS_ALPHAARG2", TextureArg::Current, TextureArg::Current},
    {SS::TexCoordIndex, "D3DTSS_TEXCOORDINDEX", 0, 0},
    {SS::AddressU, "D3DTSS_ADDRESSU", TextureAddress::Wrap, TextureAddress::Wrap},
    {SS::AddressV, "D3DTSS_ADDRESSV", TextureAddress::Wrap, TextureAddress::Wrap},
    {SS::BorderColor, "D3DTSS_BORDERCOLOR", 0, 0},
    {SS::MagFilter, "D3DTSS_MAGFILTER", TextureFilter::Point, TextureFilter::Point},
    {SS::MinFilter, "D3DTSS_MINFILTER", TextureFilter::Point, TextureFilter::Point},
    {SS::MipFilter, "D3DTSS_MIPFILTER", TextureFilter::None, TextureFilter::None},
    {SS::MipMapLodBias, "D3DTSS_MIPMAPLODBIAS", 0, 0},
    {SS::MaxMipLevel, "D3DTSS_MAXMIPLEVEL", 0, 0},
    {SS::MaxAnisotropy, "D3DTSS_MAXANISOTROPY", 1, 1},
    {SS::TextureTransformFlags, "D3DTSS_TEXTURETRANSFORMFLAGS", 0, 0},
    {SS::AddressW, "D3DTSS_ADDRESSW", TextureAddress::Wrap, TextureAddress::Wrap},
    {SS::ColorArg0, "D3DTSS_COLORARG0", TextureArg::Current, TextureArg::Current},
    {SS::AlphaArg0, "D3DTSS_ALPHAARG0", TextureArg::Current, TextureArg::Current},
    {SS::ResultArg, "D3DTSS_RESULTARG", TextureArg::Current, TextureArg::Current},
};

}  // namespace

// The span covers the array in the order written above. That order follows the states' numbers,
// which have gaps, so a row's position is not its state's number.
std::span<const RenderStateRow> renderStateTable() {
    return kRenderStates;
}

std::span<const StageStateRow> stageStateTable() {
    return kStageStates;
}

// A linear search, because the state numbers are too sparse to index with: they run from 7 to 171
// and then jump to 1000 for DepthClampEnable. The first match wins, so a second row for the same
// state would never be found. Callers must test for null before they read the row.
const RenderStateRow* findRow(RenderState state) {
    for (const RenderStateRow& row : kRenderStates) {
        if (row.state == state) {
            return &row;
        }
    }
    return nullptr;
}

// The same search over the stage states. The argument's enum type picks the overload, so
// RenderState 7 and StageState 7 cannot be mixed up.
const StageStateRow* findRow(StageState state) {
    for (const StageStateRow& row : kStageStates) {
        if (row.state == state) {
            return &row;
        }
    }
    return nullptr;
}

}  // namespace gfx
