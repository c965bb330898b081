#pragma once

#include <cstdlib>
#include <memory>
#include <utility>

#include "math/frustum.hpp"
#include "math/view_matrices.hpp"
#include "platform/gfx/recording/recording_driver.hpp"

namespace modelfuzz {

inline void check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

// One recording device for the whole run, in a scene, looking at the origin from (0, 0, -50).
// Its record is emptied before every input so that a long run does not pile up calls.
struct Stage {
    std::unique_ptr<gfx::RecordingDriver> driver;
    std::unique_ptr<gfx::Device> device;
    math::Frustum frustum;

    Stage() {
        gfx::RecordingSetup setup = gfx::makeRecordingDevice(gfx::recordedBackBuffer(64, 64, false));
        driver = std::move(setup.driver);
        device = std::move(setup.device);
        check(device != nullptr);
        math::Matrix view;
        math::lookAtMatrix(view, {0, 0, -50}, {0, 0, 0}, {0, 1, 0});
        math::Matrix proj = math::Matrix::identity();
        proj.m[2][3] = 1;
        proj.m[3][3] = 0;
        device->setTransform(gfx::TransformType::View, view);
        device->setTransform(gfx::TransformType::Projection, proj);
        math::buildFrustum(*device, frustum);
        device->beginScene();
    }

    gfx::DeviceRecord& record() { return *driver->devices().back(); }
    void fresh() {
        record().calls.clear();
        record().draws.clear();
    }
};

inline Stage& stage() {
    static Stage s;
    return s;
}

}  // namespace modelfuzz
