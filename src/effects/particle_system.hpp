#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "effects/particle.hpp"
#include "effects/renderer.hpp"
#include "math/matrix.hpp"
#include "render/buffer_pool.hpp"
#include "render/half_size_layer.hpp"
#include "render/texture_manager.hpp"
#include "render/vertex_kinds.hpp"

namespace effects {

constexpr std::uint32_t kMaxParticles = 800;

// How a particle is drawn. A square of two triangles; or, for a round picture that is empty
// (alpha 0) beyond the circle its square holds, that square with its four corners cut off along
// the circle's tangents: an octagon of six triangles, a sixth smaller than the square. The corners
// would only add nothing, pixel after pixel, and a bank of fog near the camera covers the screen.
enum class ParticleShape : std::uint8_t { Square, Octagon };

constexpr std::uint32_t kMaxVerticesPerParticle = 18;

// What a draw of particles shades: the pixels, overlaps counted as often as they are drawn, the
// squares that reach the viewport and the part of the viewport that holds them all.
struct Coverage {
    double pixels = 0;
    std::uint32_t squares = 0;
    render::ViewportArea area;

    void add(const Coverage& other) {
        pixels += other.pixels;
        squares += other.squares;
        area.add(other.area.left, other.area.top, other.area.right, other.area.bottom);
    }
};

constexpr std::uint32_t verticesPerParticle(ParticleShape shape) {
    return shape == ParticleShape::Square ? 6u : 18u;
}

// One emitter: a fixed array of particles, searched in index order, drawn as camera-facing squares
// (or octagons) in one buffer fill and one draw. Gravity pulls the vertical velocity down by 0.08
// per scene unit.
class ParticleSystem {
  public:
    // Keeps `capacity` (clamped to kMaxParticles), the gravity flag and the shape, frees every entry
    // and makes the vertex buffer of capacity x the shape's LitVertex vertices in `pool`.
    void init(std::uint32_t capacity, bool gravity, render::BufferPool& pool,
              ParticleShape shape = ParticleShape::Square);

    // Into the first free entry below the capacity, at age 0; dropped silently when all are taken.
    void spawn(float x, float y, float z, float vx, float vy, float vz, float speed, float startSize,
               float endSize, float life, float peakAlpha, float fadeStart);

    // Every active particle by `step` scene units in one jump: gravity, then motion, then age; one
    // whose age has passed its life is freed.
    void update(float step);

    // The live particles as squares facing a camera of this yaw and pitch (degrees), packed from the
    // start of the buffer, with the emitter's texture on stage 0. Sets no blend, depth or lighting
    // state: the caller chooses how the particles add up. Nothing is drawn when none is visible, and
    // an emitter with no live particle leaves its buffer alone. Where the blend adds (destination
    // factor One), particles drawn black add nothing and are left out.
    void draw(float yaw, float pitch, const Renderer& renderer);

    // What the live particles would cover of `viewport`, seen through `view` and `projection`:
    // each particle's square clipped to the viewport, the ones behind the camera and the ones drawn
    // black left out.
    Coverage coverage(const math::Matrix& view, const math::Matrix& projection,
                      const gfx::Viewport& viewport) const;

    // Soft particles (smoke, fog) fade with their view depth near the camera and the far plane.
    void setDepthFade(bool on) { depthFade_ = on; }
    bool depthFade() const { return depthFade_; }

    void setTexture(const render::TextureRef& texture) { texture_ = texture; }
    const render::TextureRef& texture() const { return texture_; }

    std::uint32_t capacity() const { return capacity_; }
    std::uint32_t liveCount() const { return liveCount_; }
    bool gravity() const { return gravity_; }
    ParticleShape shape() const { return shape_; }
    render::VertexBufferHandle vertexBuffer() const { return vertexBuffer_; }
    // The entry at `index`, or null past the array.
    const Particle* particle(std::uint32_t index) const {
        return index < kMaxParticles ? &particles_[index] : nullptr;
    }
    // The drawn shape before it is turned, scaled and moved: its triangles in the x-y plane, within
    // the square from (-1, -1) to (1, 1) that the picture spans.
    std::span<const render::LitVertex> quad() const { return {quad_.data(), verticesPerParticle(shape_)}; }

  private:
    std::array<Particle, kMaxParticles> particles_{};
    render::TextureRef texture_;
    std::uint32_t capacity_ = 0;
    std::uint32_t liveCount_ = 0;
    render::VertexBufferHandle vertexBuffer_ = render::kNoBuffer;
    bool gravity_ = false;
    bool depthFade_ = false;
    ParticleShape shape_ = ParticleShape::Square;
    std::array<render::LitVertex, kMaxVerticesPerParticle> quad_{};
};

}  // namespace effects
