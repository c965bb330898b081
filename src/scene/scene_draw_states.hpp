#pragma once

#include <array>

#include "render/state_row.hpp"
#include "render/vertex_kinds.hpp"

// The states of the scene draw's steps, each row in the order the device is given them.
namespace scene::draw_states {

using gfx::RenderState;
using gfx::StageState;
using render::set;

inline constexpr std::uint32_t kAmbientGrey = 0xFF7D7D7D;

// The sky box behind everything: unblended, no depth test.
inline constexpr std::array kSky{set(RenderState::AlphaBlendEnable, 0),
                                 set(RenderState::ZEnable, gfx::ZBuffer::False)};

// The opaque scene: depth tested and written, unblended, grey ambient light, no fog.
inline constexpr std::array kOpaqueScene{set(RenderState::ZEnable, gfx::ZBuffer::True),
                                         set(RenderState::ZWriteEnable, 1),
                                         set(RenderState::AlphaBlendEnable, 0),
                                         set(RenderState::Ambient, kAmbientGrey),
                                         set(RenderState::Lighting, 0),
                                         set(RenderState::FogEnable, 0)};

// Stage 1 lays a model's light map over its colour.
inline constexpr std::array kLightMapStage{set(1, StageState::TexCoordIndex, 1),
                                           set(1, StageState::ColorOp, gfx::TextureOp::Modulate),
                                           set(1, StageState::ColorArg1, gfx::TextureArg::Texture),
                                           set(1, StageState::ColorArg2, gfx::TextureArg::Current)};

inline constexpr std::array kLit{set(RenderState::Lighting, 1)};

// The village's still meshes read their pictures' nearest mip level: at the sizes a frame shows
// them the two levels a blend would mix differ by less than a level in all but a few pixels in a
// thousand, and one level is half the texels read. Models and effects blend two levels.
inline constexpr std::array kLitNearestMip{set(RenderState::Lighting, 1),
                                           set(0, StageState::MipFilter, gfx::TextureFilter::Point)};
inline constexpr std::array kLitBlendedMips{set(RenderState::Lighting, 1),
                                            set(0, StageState::MipFilter, gfx::TextureFilter::Linear)};
inline constexpr std::array kUnlit{set(RenderState::Lighting, 0)};

// The effects' common ground: no alpha test, additive when blended, culled, unlit, lit vertices.
inline constexpr std::array kEffects{set(RenderState::AlphaTestEnable, 0),
                                     set(RenderState::AlphaBlendEnable, 0),
                                     set(RenderState::DestBlend, gfx::Blend::One),
                                     set(RenderState::CullMode, gfx::Cull::Ccw),
                                     set(RenderState::Lighting, 0),
                                     render::vertexFormat(render::kLitVertexFormat)};

// The chimney smoke, blended over the opaque scene without writing depth; and back after it.
inline constexpr std::array kSmoke{set(RenderState::AlphaBlendEnable, 1), set(RenderState::ZWriteEnable, 0)};
inline constexpr std::array kSmokeDone{set(RenderState::ZWriteEnable, 1),
                                       set(RenderState::AlphaBlendEnable, 0)};

// The fog, the skull fire and the sparks: blended, no depth writes, unlit.
inline constexpr std::array kBlendedEffects{set(RenderState::AlphaBlendEnable, 1),
                                            set(RenderState::ZWriteEnable, 0), set(RenderState::Lighting, 0)};

// What the overlays drawn after the scene expect: on top of it, additive, unlit, lit vertices.
inline constexpr std::array kOverlayHandover{set(RenderState::ZWriteEnable, 1),
                                             set(RenderState::AlphaBlendEnable, 1),
                                             set(RenderState::DestBlend, gfx::Blend::One),
                                             set(RenderState::AlphaTestEnable, 0),
                                             set(RenderState::ZEnable, gfx::ZBuffer::False),
                                             set(RenderState::Lighting, 0),
                                             render::vertexFormat(render::kLitVertexFormat)};

}  // namespace scene::draw_states
