/*
 * Runs one emitter's particles in a fixed array: init empties it, spawn fills free entries, and
 * update moves the active ones and frees the expired. liveCount_ has to match the number of active
 * flags, because drawing is skipped when it is zero.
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

}  // namespace

void ParticleSystem::init(std::uint32_t capacity, bool gravity, render::BufferPool& pool) {
    capacity_ = std::min(capacity, kMaxParticles);
    gravity_ = gravity;
    liveCount_ = 0;
    particles_.fill(Particle{});
    // Corners at -1 and 1 make a particle's size half the side of its square.
    quad_ = {corner(-1, -1, 0, 1), corner(-1, 1, 0, 0), corner(1, -1, 1, 1),
             corner(1, 1, 1, 0),   corner(1, -1, 1, 1), corner(-1, 1, 0, 0)};
    // Room for a full emitter lets the draw pack squares without a bounds check; 800 particles
    // need 4800 vertices.
    pool.createVertexBuffer(vertexBuffer_, render::kLitVertexFormat, capacity_ * kVerticesPerParticle);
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
        if (gravity_) {
            // Velocity changes before position, so the fall depends on the step: from rest at
            // speed 1, one step of 1 falls 0.08, but two of 0.5 fall 0.02 + 0.04 = 0.06.
            p.velocity.y -= kGravityPerStep * step;
        }
        p.position.x += step * p.velocity.x * p.speed;
        p.position.y += step * p.velocity.y * p.speed;
        p.position.z += step * p.velocity.z * p.speed;
        p.age += step;
        // A particle whose age equals its life is still live.
        if (p.age > p.life) {
            p.active = false;
            --liveCount_;
        }
    }
}

}  // namespace effects
