#pragma once

#include <string>

#include "platform/gfx/types.hpp"

namespace gfx {

// Direct3D's own names for states, formats and transforms ("D3DRS_ZENABLE", "D3DFMT_R5G6B5"), for
// call records and diagnostics. Unknown values give their number.
std::string nameOf(RenderState state);
std::string nameOf(StageState state);
std::string nameOf(Format format);
std::string nameOf(TransformType type);
std::string nameOf(PrimitiveType type);

// A state value as people read it: floats for the float states, hexadecimal for colours and masks.
std::string valueText(RenderState state, std::uint32_t value);

}  // namespace gfx
