#pragma once

#include <cstdint>
#include <string>

#include "app/command_line.hpp"
#include "model/model_viewer.hpp"
#include "platform/gfx/device.hpp"

namespace app {

// The developer's model view (--show-model): one mesh of the scene archive, with one of its
// motions, drawn on a plain backdrop in place of the scene's frame.
class ModelView {
  public:
    void configure(const DeveloperSwitches& switches);
    bool active() const { return active_; }

    // Loads the mesh, its textures and the motion from the scene archive into the shared pool
    // and texture manager. False, with the reason in `error`, when a file is not in the archive
    // or does not load.
    bool load(std::string& error);
    // One whole frame `timeMs` into the motion, presented.
    void drawFrame(gfx::Device& device, std::uint32_t timeMs);

  private:
    bool active_ = false;
    float yawDegrees_ = 0.0f;
    model::ModelViewRequest request_;
    model::ModelViewer viewer_;
};

}  // namespace app
