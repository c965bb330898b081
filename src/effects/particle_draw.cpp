#include <algorithm>
#include <array>
#include <cmath>
#include <span>

#include "effects/particle_system.hpp"
#include "math/view_matrices.hpp"
#include "render/device_state.hpp"

namespace effects {

namespace {

std::uint32_t grey(std::uint8_t b) {
    const std::uint32_t v = b;
    return (v << 24) | (v << 16) | (v << 8) | v;
}

// The shape's corners turned to face the camera at unit size: billboardMatrix(yaw, pitch, size,
// size) is the unit matrix with its first two rows scaled, so a corner of a particle is its
// position plus size times these offsets, and the normal (the flattened third row) is the same
// for all. Worked out once per draw rather than once per particle.
struct TurnedSquare {
    std::array<render::LitVertex, kMaxVerticesPerParticle> storage;
    std::size_t count = 0;
    std::span<const render::LitVertex> corners() const { return {storage.data(), count}; }
};

TurnedSquare turned(std::span<const render::LitVertex> quad, float yaw, float pitch) {
    math::Matrix m;
    math::billboardMatrix(m, yaw, pitch, 1.0f, 1.0f);
    TurnedSquare out{};
    std::copy(quad.begin(), quad.end(), out.storage.begin());
    out.count = quad.size();
    for (render::LitVertex& v : std::span(out.storage.data(), quad.size())) {
        const render::LitVertex t = v;
        v.x = t.x * m.m[0][0] + t.y * m.m[1][0] + t.z * m.m[2][0];
        v.y = t.x * m.m[0][1] + t.y * m.m[1][1] + t.z * m.m[2][1];
        v.z = t.x * m.m[0][2] + t.y * m.m[1][2] + t.z * m.m[2][2];
        v.nx = t.nx * m.m[0][0] + t.ny * m.m[1][0] + t.nz * m.m[2][0];
        v.ny = t.nx * m.m[0][1] + t.ny * m.m[1][1] + t.nz * m.m[2][1];
        v.nz = t.nx * m.m[0][2] + t.ny * m.m[1][2] + t.nz * m.m[2][2];
    }
    return out;
}

void writeSquare(render::LitVertex* out, const TurnedSquare& square, const Particle& p,
                 std::uint32_t colour) {
    const float s = p.size;
    for (const render::LitVertex& c : square.corners()) {
        *out++ = {p.position.x + s * c.x,
                  p.position.y + s * c.y,
                  p.position.z + s * c.z,
                  c.nx,
                  c.ny,
                  c.nz,
                  colour,
                  c.u,
                  c.v};
    }
}

}  // namespace

void ParticleSystem::draw(float yaw, float pitch, const Renderer& renderer) {
    if (liveCount_ == 0) {
        return;  // the spark emitters are empty most of the time: no buffer upload for nothing
    }
    auto* out = static_cast<render::LitVertex*>(renderer.pool.lockVertices(vertexBuffer_));
    if (out == nullptr) {
        return;
    }
    math::Matrix view;
    renderer.device.getTransform(gfx::TransformType::View, view);
    const bool adding = render::blendAddsLight(renderer.device);
    const TurnedSquare square = turned(quad(), yaw, pitch);
    const std::uint32_t perParticle = verticesPerParticle(shape_);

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
        const float scale = depthFade_ ? effects::depthFade(depth, p.size) : 1.0f;
        const std::uint8_t brightness = particleBrightness(p, scale);
        if (brightness == 0 && adding) {
            continue;  // black light adds nothing
        }
        writeSquare(out + n * perParticle, square, p, grey(brightness));
        ++n;
    }
    renderer.pool.unlockVertices(vertexBuffer_);
    if (n == 0) {
        return;
    }
    renderer.pool.bindVertices(0, vertexBuffer_);
    renderer.textures.apply(0, texture_);
    renderer.device.drawPrimitive(gfx::PrimitiveType::TriangleList, 0, n * perParticle / 3);
}

Coverage ParticleSystem::coverage(const math::Matrix& view, const math::Matrix& projection,
                                  const gfx::Viewport& viewport) const {
    const auto width = static_cast<float>(viewport.width);
    const auto height = static_cast<float>(viewport.height);
    // Half the viewport per unit of x / z and y / z.
    const float sx = projection.m[0][0] * width / 2.0f;
    const float sy = projection.m[1][1] * height / 2.0f;
    Coverage total;
    for (std::uint32_t i = 0; i < capacity_; ++i) {
        const Particle& p = particles_[i];
        if (!p.active) {
            continue;
        }
        const math::Vector3 eye = math::transformCoord(p.position, view);
        const float size = p.startSize + (p.endSize - p.startSize) * p.age / p.life;
        if (!(eye.z > 0.0f)) {
            continue;  // the soft ones fade out there, and the others are small
        }
        const float scale = depthFade_ ? effects::depthFade(eye.z, size) : 1.0f;
        Particle sized = p;
        sized.size = size;
        if (particleBrightness(sized, scale) == 0) {
            continue;
        }
        const float cx = width / 2.0f + eye.x / eye.z * sx;
        const float cy = height / 2.0f - eye.y / eye.z * sy;
        const float hx = size / eye.z * sx;
        const float hy = size / eye.z * sy;
        const float left = std::max(cx - hx, 0.0f);
        const float top = std::max(cy - hy, 0.0f);
        const float right = std::min(cx + hx, width);
        const float bottom = std::min(cy + hy, height);
        if (left < right && top < bottom) {
            total.pixels += static_cast<double>(right - left) * static_cast<double>(bottom - top);
            ++total.squares;
            total.area.add(left, top, right, bottom);
        }
    }
    return total;
}

}  // namespace effects
