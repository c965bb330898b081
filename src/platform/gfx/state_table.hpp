#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "platform/gfx/types.hpp"

namespace gfx {

// How call records and diagnostics print a state's value.
enum class ValueShape : std::uint8_t { Number, Float, Hex };

// One render state the devices know: Direct3D's name for it, its value on a new or reset device
// (ZENABLE's depends on the depth buffer and is set apart), and how its value reads.
struct RenderStateRow {
    RenderState state;
    std::string_view name;
    std::uint32_t initial;
    ValueShape shape;
};

// One texture-stage state: its name and its value on a new device, on stage 0 and on the others
// (TEXCOORDINDEX's is the stage's own number and is set apart).
struct StageStateRow {
    StageState state;
    std::string_view name;
    std::uint32_t stage0;
    std::uint32_t others;
};

std::span<const RenderStateRow> renderStateTable();
std::span<const StageStateRow> stageStateTable();

// The row of a state; null for one the devices do not know.
const RenderStateRow* findRow(RenderState state);
const StageStateRow* findRow(StageState state);

}  // namespace gfx
