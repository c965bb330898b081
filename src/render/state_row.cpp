/*
 * Walks a row of states from front to back and passes each to the device setter for its kind, so a
 * later entry for the same state wins.
 */
#include "render/state_row.hpp"

namespace render {

void applyStates(gfx::Device& device, StateRow row) {
    for (const StateSet& s : row) {
        switch (s.kind) {
            case StateSet::Kind::Render:
                device.setRenderState(static_cast<gfx::RenderState>(s.state), s.value);
                break;
            // Only this kind uses the stage number.
            case StateSet::Kind::Stage:
                device.setTextureStageState(s.stage, static_cast<gfx::StageState>(s.state), s.value);
                break;
            case StateSet::Kind::VertexFormat:
                device.setVertexShader(s.value);
                break;
        }
    }
}

}  // namespace render
