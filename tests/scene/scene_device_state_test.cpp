/*
 * Pins down the device calls made by applySceneDeviceState and the state they leave. The test
 * marks the call log, runs the function once and compares the text of the calls that follow with a
 * fixed list, then reads material, light and projection from the recorded state. An added, dropped
 * or swapped call fails the comparison. The scene fixtures run the same function in SetUp, so
 * their tests start from these values.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "scene/scene_device_state.hpp"
#include "support/recording_device_test.hpp"

namespace {

using SceneDeviceState = fixtures::RecordingDeviceTest;

TEST_F(SceneDeviceState, AfterCreationAndResetInItsOrder) {
    // Calls made while the fixture set up the device lie before the mark and are not compared.
    const std::size_t mark = record().calls.size();
    scene::applySceneDeviceState(*device_);
    // Some states are set more than once, and the last call counts: lighting goes 0, 1, 0 and
    // ZENABLE goes 1, 0, so both end up off. Comparing final values alone would not notice a
    // change in these steps.
    const std::vector<std::string> expected = {
        "SetTextureStageState(1, D3DTSS_TEXCOORDINDEX, 0)",
        "SetRenderState(D3DRS_FOGSTART, 0)",
        "SetRenderState(D3DRS_FOGEND, 2200)",
        "SetRenderState(D3DRS_FOGVERTEXMODE, 0)",
        "SetRenderState(D3DRS_FOGTABLEMODE, 3)",
        "SetRenderState(D3DRS_FOGCOLOR, 0xFFA0A0A0)",
        "SetTextureStageState(0, D3DTSS_COLOROP, 4)",
        "SetTextureStageState(0, D3DTSS_COLORARG1, 2)",
        "SetTextureStageState(0, D3DTSS_COLORARG2, 0)",
        "SetTextureStageState(0, D3DTSS_ALPHAOP, 4)",
        "SetTextureStageState(0, D3DTSS_ALPHAARG1, 2)",
        "SetTextureStageState(0, D3DTSS_ALPHAARG2, 0)",
        "SetTextureStageState(1, D3DTSS_COLOROP, 4)",
        "SetTextureStageState(1, D3DTSS_COLORARG1, 2)",
        "SetTextureStageState(1, D3DTSS_COLORARG2, 1)",
        "SetTextureStageState(1, D3DTSS_ALPHAOP, 1)",
        "SetRenderState(D3DRS_ALPHAREF, 48)",
        "SetRenderState(D3DRS_ALPHAFUNC, 7)",
        "SetTextureStageState(0, D3DTSS_MINFILTER, 2)",
        "SetTextureStageState(0, D3DTSS_MIPFILTER, 2)",
        "SetTextureStageState(0, D3DTSS_MAGFILTER, 2)",
        "SetTextureStageState(0, D3DTSS_ADDRESSU, 1)",
        "SetTextureStageState(0, D3DTSS_ADDRESSV, 1)",
        "SetTextureStageState(1, D3DTSS_MINFILTER, 2)",
        "SetTextureStageState(1, D3DTSS_MIPFILTER, 2)",
        "SetTextureStageState(1, D3DTSS_MAGFILTER, 2)",
        "SetTextureStageState(1, D3DTSS_ADDRESSU, 1)",
        "SetTextureStageState(1, D3DTSS_ADDRESSV, 1)",
        "SetRenderState(D3DRS_DITHERENABLE, 1)",
        "SetRenderState(D3DRS_NORMALIZENORMALS, 1)",
        "SetRenderState(D3DRS_SHADEMODE, 2)",
        "SetRenderState(D3DRS_ZENABLE, 1)",
        "SetRenderState(D3DRS_LIGHTING, 0)",
        "SetMaterial",
        "SetLight(0)",
        "LightEnable(0, 1)",
        "SetRenderState(D3DRS_LIGHTING, 1)",
        "SetTransform(D3DTS_WORLD)",
        "SetTransform(D3DTS_PROJECTION)",
        "SetTextureStageState(0, D3DTSS_MINFILTER, 2)",
        "SetTextureStageState(0, D3DTSS_MAGFILTER, 2)",
        "SetTextureStageState(1, D3DTSS_MINFILTER, 2)",
        "SetTextureStageState(1, D3DTSS_MAGFILTER, 2)",
        "SetTextureStageState(2, D3DTSS_MINFILTER, 2)",
        "SetTextureStageState(2, D3DTSS_MAGFILTER, 2)",
        "SetTextureStageState(3, D3DTSS_MINFILTER, 2)",
        "SetTextureStageState(3, D3DTSS_MAGFILTER, 2)",
        "SetRenderState(D3DRS_ZENABLE, 0)",
        "SetRenderState(D3DRS_CULLMODE, 1)",
        "SetRenderState(D3DRS_LIGHTING, 0)",
    };
    EXPECT_EQ(record().callsSince(mark), expected);

    // The log has only the names of SetMaterial and SetTransform and the index of SetLight, so
    // what they were given is checked here.
    const gfx::StateBlock& s = record().state;
    EXPECT_EQ(s.material.diffuse, (gfx::ColorValue{0.95f, 0.95f, 0.95f, 1.0f}));
    EXPECT_EQ(s.material.ambient, (gfx::ColorValue{0.45f, 0.45f, 0.45f, 1.0f}));
    EXPECT_EQ(s.material.specular, (gfx::ColorValue{0.8f, 0.8f, 0.8f, 1.0f}));
    EXPECT_EQ(s.material.power, 25.0f);
    EXPECT_EQ(s.lights[0].type, gfx::LightType::Directional);
    EXPECT_EQ(s.lights[0].diffuse, (gfx::ColorValue{0.65f, 0.65f, 0.75f, 0.0f}));
    EXPECT_EQ(s.lights[0].ambient, (gfx::ColorValue{0.45f, 0.45f, 0.55f, 0.0f}));
    // A negative y means that the light shines downwards.
    EXPECT_EQ(s.lights[0].direction.y, -0.65f);
    const gfx::Matrix& p = *s.transform(gfx::TransformType::Projection);
    // The opening angles are 54 degrees across and 44 degrees upright. Half of each goes into the
    // tangent: 1 / tan(27) is about 1.96 and 1 / tan(22) about 2.48.
    EXPECT_FLOAT_EQ(p.m[0][0], 1.0f / std::tan(0.9424778f / 2));
    EXPECT_FLOAT_EQ(p.m[1][1], 1.0f / std::tan(0.7679449f / 2));
    // Together with m[3][2] this maps a depth of 0.05 to 0 and 900 to 1. For z = 900 the sum is
    // (810000 - 45) / 899.95 = 900, and dividing by w = 900 gives 1.
    EXPECT_FLOAT_EQ(p.m[2][2], 900.0f / (900.0f - 0.05f));
    // Puts the view-space z into w, which the division above relies on; m[3][3] has to be 0 so
    // that nothing is added to it.
    EXPECT_EQ(p.m[2][3], 1.0f);
    EXPECT_FLOAT_EQ(p.m[3][2], -0.05f * 900.0f / (900.0f - 0.05f));
    EXPECT_EQ(p.m[3][3], 0.0f);
}

}  // namespace
