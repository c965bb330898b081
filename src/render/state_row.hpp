#pragma once

#include <cstdint>
#include <span>

#include "platform/gfx/device.hpp"

namespace render {

// One state a draw needs: a render state, a texture stage's state or the vertex format.
struct StateSet {
    enum class Kind : std::uint8_t { Render, Stage, VertexFormat };
    Kind kind = Kind::Render;
    std::uint32_t stage = 0;
    std::uint32_t state = 0;
    std::uint32_t value = 0;
};

constexpr StateSet set(gfx::RenderState state, std::uint32_t value) {
    return {StateSet::Kind::Render, 0, static_cast<std::uint32_t>(state), value};
}
constexpr StateSet set(std::uint32_t stage, gfx::StageState state, std::uint32_t value) {
    return {StateSet::Kind::Stage, stage, static_cast<std::uint32_t>(state), value};
}
constexpr StateSet vertexFormat(std::uint32_t fvf) {
    return {StateSet::Kind::VertexFormat, 0, 0, fvf};
}

// A draw step's states, set in the order they are listed.
using StateRow = std::span<const StateSet>;

void applyStates(gfx::Device& device, StateRow row);

}  // namespace render
