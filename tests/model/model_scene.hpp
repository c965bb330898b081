/*
 * Gives the model tests a camera whose view and projection transforms and culling frustum are set
 * together, so that draws cull against the view in force. Tests load documents through their
 * serialised bytes, draw, and then inspect the recorded calls or copies of the pool's vertices.
 */
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>

#include "math/frustum.hpp"
#include "math/view_matrices.hpp"
#include "model/model.hpp"
#include "model_fixtures.hpp"
#include "render/vertex_kinds.hpp"
#include "support/recording_device_test.hpp"

// A recording device in a scene, with a pool, a texture manager and a camera at (0, 0, -10)
// looking at the origin through the scene's own projection.
class ModelScene : public fixtures::RecordingDeviceTest {
  protected:
    void SetUp() override {
        RecordingDeviceTest::SetUp();
        lookFrom({0, 0, -10});
        device_->setRenderState(gfx::RenderState::Lighting, 1);
        device_->beginScene();
    }

    void lookFrom(math::Vector3 eye, math::Vector3 target = {0, 0, 0}) {
        math::Matrix view;
        math::lookAtMatrix(view, eye, target, {0, 1, 0});
        math::Matrix proj{};
        const float nearZ = 0.05f, farZ = 900.0f;
        // The full angles are 54 degrees across and 44 degrees up.
        proj.m[0][0] = 1.0f / std::tan(0.9424778f / 2);
        proj.m[1][1] = 1.0f / std::tan(0.7679449f / 2);
        proj.m[2][2] = farZ / (farZ - nearZ);
        proj.m[2][3] = 1;
        // With this term a depth of 0.05 maps to 0 and a depth of 900 to 1 after the division by
        // w.
        proj.m[3][2] = -nearZ * farZ / (farZ - nearZ);
        device_->setTransform(gfx::TransformType::View, view);
        device_->setTransform(gfx::TransformType::Projection, proj);
        // Both transforms have to be set by now, because the frustum is built from the device.
        math::buildFrustum(*device_, frustum_);
    }

    gfx::Result load(model::Model& m, const assets::models::EmdDocument& d) {
        const std::vector<std::uint8_t> bytes = assets::models::writeEmd(d);
        return m.loadModel("fixture.emd", bytes, pool_);
    }

    // The drawing vertices a pool slot holds now.
    std::vector<render::MeshVertex> vertices(render::VertexBufferHandle h) {
        // Copying under the lock gives a snapshot that later skinning does not change.
        auto* p = static_cast<render::MeshVertex*>(pool_.lockVertices(h));
        std::vector<render::MeshVertex> out(p, p + pool_.vertexSlot(h)->vertexCount);
        pool_.unlockVertices(h);
        return out;
    }

    std::size_t countCalls(const std::string& prefix, std::size_t from = 0) {
        std::size_t n = 0;
        for (const std::string& c : record().callsSince(from)) {
            // The match counts only at the start of a call's text, so "SetTexture(0" does not pick
            // up SetTextureStageState.
            n += c.rfind(prefix, 0) == 0 ? 1 : 0;
        }
        return n;
    }

    math::Frustum frustum_;
};
