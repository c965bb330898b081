/*
 * Checks the block of render, stage, transform, material, light and viewport states without making
 * a device. Two tables hold the expected Direct3D 8 defaults, and the first test walks them after
 * a reset with and without a depth buffer. The second test changes a few states and resets again,
 * to show that nothing survives. The last one works from the library's own state tables, writing a
 * distinct number to each render state and then collecting the names of render and stage states in
 * one set.
 */
#include "platform/gfx/state_block.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>

#include "platform/gfx/names.hpp"
#include "platform/gfx/state_table.hpp"

namespace {

using gfx::RenderState;
using gfx::StageState;

// The defaults Direct3D 8 documents for a new or reset device, typed in from its reference
// rather than from our table, so a slip in either shows.
struct Documented {
    RenderState state;
    // The raw 32 bits as the block stores them. Float states hold the bit pattern of the float, so
    // 1.0f is written 0x3F800000, not 1.
    std::uint32_t value;
};

// ZEnable is left out because its default depends on the depth argument of the reset; the test
// checks it separately.
const Documented kRenderStateDefaults[] = {
    {RenderState::FillMode, 3},          // D3DFILL_SOLID
    {RenderState::ShadeMode, 2},         // D3DSHADE_GOURAUD
    {RenderState::ZWriteEnable, 1},      //
    {RenderState::AlphaTestEnable, 0},   //
    {RenderState::LastPixel, 1},         //
    {RenderState::SrcBlend, 2},          // D3DBLEND_ONE
    {RenderState::DestBlend, 1},         // D3DBLEND_ZERO
    {RenderState::CullMode, 3},          // D3DCULL_CCW
    {RenderState::ZFunc, 4},             // D3DCMP_LESSEQUAL
    {RenderState::AlphaRef, 0},          //
    {RenderState::AlphaFunc, 8},         // D3DCMP_ALWAYS
    {RenderState::DitherEnable, 0},      //
    {RenderState::AlphaBlendEnable, 0},  //
    {RenderState::FogEnable, 0},         //
    {RenderState::SpecularEnable, 0},    //
    {RenderState::FogColor, 0},          //
    {RenderState::FogTableMode, 0},      // D3DFOG_NONE
    {RenderState::FogStart, 0},          // 0.0f
    {RenderState::FogEnd, 0x3F800000},   // 1.0f
    {RenderState::FogDensity, 0x3F800000},
    {RenderState::EdgeAntialias, 0},
    {RenderState::ZBias, 0},
    {RenderState::RangeFogEnable, 0},
    {RenderState::StencilEnable, 0},
    {RenderState::StencilFail, 1},  // D3DSTENCILOP_KEEP
    {RenderState::StencilZFail, 1},
    {RenderState::StencilPass, 1},
    {RenderState::StencilFunc, 8},  // D3DCMP_ALWAYS
    {RenderState::StencilRef, 0},
    {RenderState::StencilMask, 0xFFFFFFFF},
    {RenderState::StencilWriteMask, 0xFFFFFFFF},
    {RenderState::TextureFactor, 0xFFFFFFFF},  // opaque white
    {RenderState::Wrap0, 0},
    {RenderState::Clipping, 1},
    {RenderState::Lighting, 1},
    {RenderState::Ambient, 0},
    {RenderState::FogVertexMode, 0},  // D3DFOG_NONE
    {RenderState::ColorVertex, 1},
    {RenderState::LocalViewer, 1},
    {RenderState::NormalizeNormals, 0},
    {RenderState::DiffuseMaterialSource, 1},   // D3DMCS_COLOR1
    {RenderState::SpecularMaterialSource, 2},  // D3DMCS_COLOR2
    {RenderState::AmbientMaterialSource, 0},   // D3DMCS_MATERIAL
    {RenderState::EmissiveMaterialSource, 0},  // D3DMCS_MATERIAL
    {RenderState::VertexBlend, 0},             // D3DVBF_DISABLE
    {RenderState::ClipPlaneEnable, 0},
    {RenderState::PointSize, 0x3F800000},     // 1.0f
    {RenderState::PointSizeMin, 0x3F800000},  // 1.0f
    {RenderState::PointSpriteEnable, 0},
    {RenderState::PointScaleEnable, 0},
    {RenderState::MultiSampleAntialias, 1},
    {RenderState::MultiSampleMask, 0xFFFFFFFF},
    {RenderState::ColorWriteEnable, 0xF},  // red, green, blue and alpha
    {RenderState::BlendOp, 1},             // D3DBLENDOP_ADD
};

struct DocumentedStage {
    StageState state;
    // Stage 0 has its own column because it starts active while the later stages start disabled.
    std::uint32_t stage0, others;
};

// Only ColorOp and AlphaOp differ between the two columns. TexCoordIndex is missing because its
// default is the stage's own number, which no fixed pair of values can express.
const DocumentedStage kStageDefaults[] = {
    {StageState::ColorOp, 4, 1},    // D3DTOP_MODULATE on stage 0, D3DTOP_DISABLE after it
    {StageState::ColorArg1, 2, 2},  // D3DTA_TEXTURE
    {StageState::ColorArg2, 1, 1},  // D3DTA_CURRENT
    {StageState::AlphaOp, 2, 1},    // D3DTOP_SELECTARG1, then D3DTOP_DISABLE
    {StageState::AlphaArg1, 2, 2},     {StageState::AlphaArg2, 1, 1},
    {StageState::AddressU, 1, 1},  // D3DTADDRESS_WRAP
    {StageState::AddressV, 1, 1},      {StageState::AddressW, 1, 1},
    {StageState::BorderColor, 0, 0},   {StageState::MagFilter, 1, 1},  // D3DTEXF_POINT
    {StageState::MinFilter, 1, 1},     {StageState::MipFilter, 0, 0},  // D3DTEXF_NONE
    {StageState::MipMapLodBias, 0, 0}, {StageState::MaxMipLevel, 0, 0},
    {StageState::MaxAnisotropy, 1, 1}, {StageState::TextureTransformFlags, 0, 0},  // D3DTTFF_DISABLE
    {StageState::ColorArg0, 1, 1},     {StageState::AlphaArg0, 1, 1},
    {StageState::ResultArg, 1, 1},
};

TEST(StateBlock, StartsWithDirect3DsDocumentedDefaults) {
    // Both passes expect the same values everywhere except in ZEnable, so a depth argument that
    // leaks into another default fails one of them.
    for (bool depth : {false, true}) {
        gfx::StateBlock block;
        block.resetToDefaults(depth, 640, 480);
        // D3DZB_TRUE exactly when the device was made with an automatic depth buffer.
        EXPECT_EQ(block.renderState(RenderState::ZEnable), depth ? 1u : 0u);
        for (const Documented& d : kRenderStateDefaults) {
            // Asked separately from the value, since a state the block does not know could
            // otherwise pass wherever the expected default happens to be 0.
            EXPECT_TRUE(gfx::StateBlock::isKnown(d.state)) << static_cast<std::uint32_t>(d.state);
            EXPECT_EQ(block.renderState(d.state), d.value)
                << "render state " << static_cast<std::uint32_t>(d.state);
        }
        for (std::uint32_t stage = 0; stage < gfx::kMaxTextureStages; ++stage) {
            // Stage 3, for example, reads coordinate set 3 until told otherwise.
            EXPECT_EQ(block.stageState(stage, StageState::TexCoordIndex), stage);
            for (const DocumentedStage& d : kStageDefaults) {
                // The message names stage and state, as a bare mismatch inside two nested loops
                // would not show which row failed.
                EXPECT_EQ(block.stageState(stage, d.state), stage == 0 ? d.stage0 : d.others)
                    << "stage " << stage << " state " << static_cast<std::uint32_t>(d.state);
            }
        }
        // Identity transforms, a zero material, no light on, and a viewport over the whole back buffer.
        EXPECT_EQ(*block.transform(gfx::TransformType::World), gfx::Matrix::identity());
        EXPECT_EQ(*block.transform(gfx::TransformType::View), gfx::Matrix::identity());
        EXPECT_EQ(*block.transform(gfx::TransformType::Projection), gfx::Matrix::identity());
        // The extra parentheses are needed: the preprocessor would take the commas inside the
        // braces as separating macro arguments.
        EXPECT_EQ(block.material.diffuse, (gfx::ColorValue{0, 0, 0, 0}));
        EXPECT_EQ(block.material.power, 0.0f);
        for (bool on : block.lightEnabled) {
            EXPECT_FALSE(on);
        }
        // Size comes from the reset arguments, while the depth range is the full 0 to 1 whatever
        // the size.
        EXPECT_EQ(block.viewport.width, 640u);
        EXPECT_EQ(block.viewport.height, 480u);
        EXPECT_EQ(block.viewport.minZ, 0.0f);
        EXPECT_EQ(block.viewport.maxZ, 1.0f);
    }
}

TEST(StateBlock, AResetForgetsWhatWasSet) {
    gfx::StateBlock block;
    block.setRenderState(RenderState::CullMode, 1);
    // 4 is the default of stage 0 but not of stage 1, so this also catches a reset that gives
    // stage 1 the values of stage 0.
    block.setStageState(1, StageState::ColorOp, 4);
    block.lightEnabled[0] = true;
    // The size differs from the one in the test above, and the viewport must follow the arguments
    // of this call.
    block.resetToDefaults(true, 800, 600);
    EXPECT_EQ(block.renderState(RenderState::CullMode), 3u);
    EXPECT_EQ(block.stageState(1, StageState::ColorOp), 1u);
    EXPECT_FALSE(block.lightEnabled[0]);
    EXPECT_EQ(block.viewport.width, 800u);
}

}  // namespace

namespace {

// Every state of the table keeps its own value: no two share a slot of the block, and each has a
// name of its own in call records.
TEST(StateTable, EveryStateHasASlotAndANameOfItsOwn) {
    gfx::StateBlock block;
    const auto rows = gfx::renderStateTable();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // All states are written before any is read. If rows 3 and 7 shared a slot, row 3 would
        // read back 1007 instead of 1003. The numbers need not be meaningful settings, since the
        // block is expected to store them as they are.
        block.setRenderState(rows[i].state, 1000 + static_cast<std::uint32_t>(i));
    }
    // One set serves both kinds of state, so a stage state named like a render state fails too,
    // not just a repeat within one table.
    std::set<std::string> names;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(block.renderState(rows[i].state), 1000 + i) << rows[i].name;
        // The second member of insert's result is false when the name was already present, which
        // is how a duplicate shows.
        EXPECT_TRUE(names.insert(gfx::nameOf(rows[i].state)).second) << rows[i].name;
    }
    for (const gfx::StageStateRow& row : gfx::stageStateTable()) {
        EXPECT_TRUE(names.insert(gfx::nameOf(row.state)).second) << row.name;
    }
    // A number outside the table still gets a readable name, its decimal digits, so a record of a
    // bad call shows what was passed.
    EXPECT_EQ(gfx::nameOf(static_cast<gfx::RenderState>(250)), "250");
    // The text depends on the kind of state: FogEnd is decoded as a float, so 0x3F800000 reads as
    // 1, FogColor stays in hexadecimal, and CullMode is a plain decimal number.
    EXPECT_EQ(gfx::valueText(gfx::RenderState::FogEnd, 0x3F800000), "1");
    EXPECT_EQ(gfx::valueText(gfx::RenderState::FogColor, 0xFFA0A0A0), "0xFFA0A0A0");
    EXPECT_EQ(gfx::valueText(gfx::RenderState::CullMode, 3), "3");
}

}  // namespace
