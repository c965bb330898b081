#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "effects/renderer.hpp"
#include "math/view_matrices.hpp"
#include "platform/gfx/recording/recording_driver.hpp"
#include "render/vertex_kinds.hpp"

// A recording device with a pool and a texture manager, its camera at the origin looking down +z.
class EffectsScene : public ::testing::Test {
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
        lookFrom({0, 0, 0}, {0, 0, 1});
        device_->beginScene();
    }

    void lookFrom(math::Vector3 eye, math::Vector3 target) {
        math::Matrix view;
        math::lookAtMatrix(view, eye, target, {0, 1, 0});
        device_->setTransform(gfx::TransformType::View, view);
    }

    effects::Renderer renderer() { return {*device_, pool_, textures_}; }
    gfx::DeviceRecord& record() { return *driver_->devices().back(); }

    static std::vector<render::LitVertex> verticesOf(const gfx::RecordedDraw& d) {
        std::vector<render::LitVertex> out(d.vertices.size() / sizeof(render::LitVertex));
        std::memcpy(out.data(), d.vertices.data(), out.size() * sizeof(render::LitVertex));
        return out;
    }
    std::uint32_t renderState(gfx::RenderState s) const {
        return driver_->devices().back()->state.renderState(s);
    }

    std::unique_ptr<gfx::RecordingDriver> driver_;
    std::unique_ptr<gfx::Device> device_;
    render::BufferPool pool_;
    render::TextureManager textures_;
};
