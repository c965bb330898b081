#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "support/offscreen_gl.hpp"

namespace fixtures {

// The start of every test that draws through real OpenGL. Where GL does not start the test fails,
// unless GRAVEMOOR_NO_GL says this machine has none: then it is skipped.
inline void skipOrFailWithoutGl(const std::string& error) {
    if (noGlHere()) {
        GTEST_SKIP() << "no OpenGL here (" << kNoGlVariable << " is set): " << error;
    }
    FAIL() << "OpenGL did not start: " << error << " (where a machine has none, set " << kNoGlVariable
           << "=1)";
}

// A fixture whose tests draw into an offscreen GL device: the driver, the device, its buffer pool
// and texture manager. A test's SetUp calls openGl first and returns when it gives false.
class GlTest : public ::testing::Test {
  protected:
    bool openGl(const OffscreenGlSetup& setup) {
        if (gl_.open(setup)) {
            return true;
        }
        skipOrFailWithoutGl(gl_.error);
        return false;
    }

    OffscreenGl gl_;
    std::unique_ptr<gfx::Driver>& driver_ = gl_.driver;
    std::unique_ptr<gfx::Device>& device_ = gl_.device;
    render::BufferPool& pool_ = gl_.pool;
    render::TextureManager& textures_ = gl_.textures;
};

}  // namespace fixtures
