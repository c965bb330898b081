#include <cmath>

#include "effects/particle_system.hpp"
#include "math/view_matrices.hpp"

namespace effects {

namespace {

std::uint32_t grey(std::uint8_t b) {
    const std::uint32_t v = b;
    return (v << 24) | (v << 16) | (v << 8) | v;
}

// The template corner turned to face the camera, scaled to the particle and moved to it.
render::LitVertex placed(const render::LitVertex& t, const math::Matrix& m, const math::Vector3& at,
                         std::uint32_t colour) {
    render::LitVertex v = t;
    v.x = t.x * m.m[0][0] + t.y * m.m[1][0] + t.z * m.m[2][0] + at.x;
    v.y = t.x * m.m[0][1] + t.y * m.m[1][1] + t.z * m.m[2][1] + at.y;
    v.z = t.x * m.m[0][2] + t.y * m.m[1][2] + t.z * m.m[2][2] + at.z;
    v.nx = t.nx * m.m[0][0] + t.ny * m.m[1][0] + t.nz * m.m[2][0];
    v.ny = t.nx * m.m[0][1] + t.ny * m.m[1][1] + t.nz * m.m[2][1];
    v.nz = t.nx * m.m[0][2] + t.ny * m.m[1][2] + t.nz * m.m[2][2];
    v.colour = colour;
    return v;
}

// billboardMatrix(yaw, pitch, size, size) is the unit one with its first two rows scaled, so the
// turn is worked out once per draw rather than once per particle.
math::Matrix sized(const math::Matrix& unit, float size) {
    math::Matrix m = unit;
    for (int row = 0; row < 2; ++row) {
        for (int col = 0; col < 3; ++col) {
            m.m[row][col] *= size;
        }
    }
    return m;
}

}  // namespace

void ParticleSystem::draw(float yaw, float pitch, const Renderer& renderer) {
    auto* out = static_cast<render::LitVertex*>(renderer.pool.lockVertices(vertexBuffer_));
    if (out == nullptr) {
        return;
    }
    math::Matrix view;
    renderer.device.getTransform(gfx::TransformType::View, view);
    math::Matrix unit;
    math::billboardMatrix(unit, yaw, pitch, 1.0f, 1.0f);

    std::uint32_t n = 0;
    for (std::uint32_t i = 0; i < capacity_; ++i) {
        Particle& p = particles_[i];
        if (!p.active) {
            continue;
        }
        const math::Vector3& at = p.position;
        const float depth = at.x * view.m[0][2] + at.y * view.m[1][2] + at.z * view.m[2][2] + view.m[3][2];
        if (std::fabs(depth) == 0.0f) {
            continue;  // in the camera's own plane: nothing to face
        }
        p.size = p.startSize + (p.endSize - p.startSize) * p.age / p.life;
        const math::Matrix m = sized(unit, p.size);
        const std::uint32_t colour = grey(particleBrightness(p));
        for (std::uint32_t k = 0; k < kVerticesPerParticle; ++k) {
            out[n * kVerticesPerParticle + k] = placed(quad_[k], m, at, colour);
        }
        ++n;
    }
    renderer.pool.unlockVertices(vertexBuffer_);
    if (n == 0) {
        return;
    }
    renderer.pool.bindVertices(0, vertexBuffer_);
    renderer.textures.apply(0, texture_);
    renderer.device.drawPrimitive(gfx::PrimitiveType::TriangleList, 0, 2 * n);
}

}  // namespace effects
