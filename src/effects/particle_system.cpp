/*
 * Runs the life of an emitter's particles on the CPU: init sizes the emitter and builds the
 * template shape, spawn fills free entries, and update moves, ages and frees them. The entries
 * stay in place in a fixed array, so a freed one leaves a gap that a later spawn reuses. The live
 * count changes together with the active flags, which lets draw skip an idle emitter without a
 * search. init must come first, since a capacity of 0 lets nothing spawn.
 */
#include "effects/particle_system.hpp"

#include <algorithm>

namespace effects {

namespace {

constexpr float kGravityPerStep = 0.08f;
constexpr std::uint32_t kWhite = 0xFFFFFFFFu;

render::LitVertex corner(float x, float y, float u, float v) {
    return {x, y, 0.0f, 0.0f, 0.0f, 1.0f, kWhite, u, v};
}

// A point of the square with the picture's coordinates at it: u runs with x, v against y.
render::LitVertex at(float x, float y) {
    // For example, (-1, 1) gives u 0, v 0, the picture's top left, and (1, -1) gives u 1, v 1.
    return corner(x, y, (x + 1.0f) / 2.0f, (1.0f - y) / 2.0f);
}

// The octagon whose sides touch the unit circle: its corners lie on the square's sides, tan 22.5
// degrees from their middles. A fan from its first corner, clockwise as the square's triangles.
void octagon(std::array<render::LitVertex, kMaxVerticesPerParticle>& out) {
    constexpr float t = 0.41421356f;
    const std::array<render::LitVertex, 8> ring{at(-t, 1), at(t, 1),   at(1, t),   at(1, -t),
                                                at(t, -1), at(-t, -1), at(-1, -t), at(-1, t)};
    std::size_t n = 0;
    // With eight corners i runs from 1 to 6: six triangles, or 18 vertices, which exactly fills
    // the array.
    for (std::size_t i = 1; i + 1 < ring.size(); ++i) {
        out[n++] = ring[0];
        out[n++] = ring[i];
        out[n++] = ring[i + 1];
    }
}

}  // namespace

void ParticleSystem::init(std::uint32_t capacity, bool gravity, render::BufferPool& pool,
                          ParticleShape shape) {
    // The array has kMaxParticles entries and the loops run to capacity_, so the clamp keeps them
    // inside it.
    capacity_ = std::min(capacity, kMaxParticles);
    gravity_ = gravity;
    shape_ = shape;
    liveCount_ = 0;
    particles_.fill(Particle{});
    quad_ = {};
    if (shape == ParticleShape::Octagon) {
        octagon(quad_);
    } else {
        const std::array square{corner(-1, -1, 0, 1), corner(-1, 1, 0, 0), corner(1, -1, 1, 1),
                                corner(1, 1, 1, 0),   corner(1, -1, 1, 1), corner(-1, 1, 0, 0)};
        std::copy(square.begin(), square.end(), quad_.begin());
    }
    pool.createVertexBuffer(vertexBuffer_, render::kLitVertexFormat, capacity_ * verticesPerParticle(shape));
}

void ParticleSystem::spawn(float x, float y, float z, float vx, float vy, float vz, float speed,
                           float startSize, float endSize, float life, float peakAlpha, float fadeStart) {
    for (std::uint32_t i = 0; i < capacity_; ++i) {
        Particle& p = particles_[i];
        if (p.active) {
            continue;
        }
        p = Particle{};
        p.position = {x, y, z};
        p.velocity = {vx, vy, vz};
        p.speed = speed;
        p.startSize = startSize;
        p.endSize = endSize;
        p.size = startSize;
        p.life = life;
        p.peakAlpha = peakAlpha;
        p.fadeStart = fadeStart;
        p.active = true;
        ++liveCount_;
        return;
    }
}

void ParticleSystem::update(float step) {
    for (std::uint32_t i = 0; i < capacity_; ++i) {
        Particle& p = particles_[i];
        if (!p.active) {
            continue;
        }
        // The velocity changes before the position, so the result depends on the step: from rest
        // at speed 1, two steps of 1 fall 0.08 + 0.16 = 0.24, one step of 2 falls 0.32.
        if (gravity_) {
            p.velocity.y -= kGravityPerStep * step;
        }
        p.position.x += step * p.velocity.x * p.speed;
        p.position.y += step * p.velocity.y * p.speed;
        p.position.z += step * p.velocity.z * p.speed;
        p.age += step;
        // A particle whose age equals its life stays active. Freeing it beyond that keeps age /
        // life, which draw uses to blend the sizes, from passing 1 for a positive life.
        if (p.age > p.life) {
            p.active = false;
            --liveCount_;
        }
    }
}

}  // namespace effects
