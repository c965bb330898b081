/*
 * Readies a recording device for effect tests: SetUp opens a scene after setting the view, and the
 * helpers build a renderer and read back what was drawn.
 */
#pragma once

#include <cstring>
#include <vector>

#include "effects/renderer.hpp"
#include "math/view_matrices.hpp"
#include "render/vertex_kinds.hpp"
#include "support/recording_device_test.hpp"

// A recording device in a scene, its camera at the origin looking down +z.
class EffectsScene : public fixtures::RecordingDeviceTest {
  protected:
    void SetUp() override {
        RecordingDeviceTest::SetUp();
        lookFrom({0, 0, 0}, {0, 0, 1});
        device_->beginScene();
    }

    void lookFrom(math::Vector3 eye, math::Vector3 target) {
        math::Matrix view;
        math::lookAtMatrix(view, eye, target, {0, 1, 0});
        device_->setTransform(gfx::TransformType::View, view);
    }

    effects::Renderer renderer() { return {*device_, pool_, textures_}; }

    static std::vector<render::LitVertex> verticesOf(const gfx::RecordedDraw& d) {
        // The division drops a trailing partial vertex, and the copy below takes whole vertices
        // only, so it cannot read past the recorded bytes.
        std::vector<render::LitVertex> out(d.vertices.size() / sizeof(render::LitVertex));
        std::memcpy(out.data(), d.vertices.data(), out.size() * sizeof(render::LitVertex));
        return out;
    }
    std::uint32_t renderState(gfx::RenderState s) { return record().state.renderState(s); }
};
