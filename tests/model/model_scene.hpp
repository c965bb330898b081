#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>

#include "math/frustum.hpp"
#include "math/view_matrices.hpp"
#include "model/model.hpp"
#include "model_fixtures.hpp"
#include "platform/gfx/recording/recording_driver.hpp"
#include "render/vertex_kinds.hpp"

// A recording device in a scene, with a pool, a texture manager and a camera at (0, 0, -10)
// looking at the origin through the scene's own projection.
class ModelScene : public ::testing::Test {
  protected:
    void SetUp() override {
        gfx::FakeSystem system;
        system.adapters.emplace_back();
        driver_ = std::make_unique<gfx::RecordingDriver>(system);
        gfx::PresentParameters p;
        p.backBufferWidth = 640;
        p.backBufferHeight = 480;
        p.backBufferFormat = gfx::Format::X8R8G8B8;
        p.enableAutoDepthStencil = true;
        p.autoDepthStencilFormat = gfx::Format::D24X8;
        ASSERT_EQ(driver_->createDevice(0, gfx::DeviceType::Hal, nullptr, 0, p, device_), gfx::kOk);
        pool_.attach(device_.get());
        textures_.initialise(driver_.get(), device_.get(), gfx::Format::X8R8G8B8, nullptr);
        lookFrom({0, 0, -10});
        device_->setRenderState(gfx::RenderState::Lighting, 1);
        device_->beginScene();
    }

    void lookFrom(math::Vector3 eye, math::Vector3 target = {0, 0, 0}) {
        math::Matrix view;
        math::lookAtMatrix(view, eye, target, {0, 1, 0});
        math::Matrix proj{};
        const float nearZ = 0.05f, farZ = 900.0f;
        proj.m[0][0] = 1.0f / std::tan(0.9424778f / 2);
        proj.m[1][1] = 1.0f / std::tan(0.7679449f / 2);
        proj.m[2][2] = farZ / (farZ - nearZ);
        proj.m[2][3] = 1;
        proj.m[3][2] = -nearZ * farZ / (farZ - nearZ);
        device_->setTransform(gfx::TransformType::View, view);
        device_->setTransform(gfx::TransformType::Projection, proj);
        math::buildFrustum(*device_, frustum_);
    }

    gfx::Result load(model::Model& m, const assets::models::EmdDocument& d) {
        const std::vector<std::uint8_t> bytes = assets::models::writeEmd(d);
        return m.loadModel("fixture.emd", bytes, pool_);
    }

    gfx::DeviceRecord& record() { return *driver_->devices().back(); }

    // The drawing vertices a pool slot holds now.
    std::vector<render::MeshVertex> vertices(render::BufferHandle h) {
        auto* p = static_cast<render::MeshVertex*>(pool_.lockVertices(h));
        std::vector<render::MeshVertex> out(p, p + pool_.vertexSlot(h)->vertexCount);
        pool_.unlockVertices(h);
        return out;
    }

    std::size_t countCalls(const std::string& prefix, std::size_t from = 0) {
        std::size_t n = 0;
        for (const std::string& c : record().callsSince(from)) {
            n += c.rfind(prefix, 0) == 0 ? 1 : 0;
        }
        return n;
    }

    std::unique_ptr<gfx::RecordingDriver> driver_;
    std::unique_ptr<gfx::Device> device_;
    render::BufferPool pool_;
    render::TextureManager textures_;
    math::Frustum frustum_;
};
