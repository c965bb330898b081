/*
 * Runs the blinking pairs of eyes: load gives each pair a buffer and a random place, and update
 * counts its timer down and picks its picture. When a pair's blinks run out, place draws a new
 * angle and height and writeQuad rewrites its vertices through the pool kept by createBuffers.
 */
#include "effects/eye_ring.hpp"

#include "math/scalar.hpp"
#include "render/vertex_kinds.hpp"
#include "world/world_layout.hpp"

namespace effects {

namespace {

constexpr int kMostExtraBlinks = 5;
constexpr float kOpening = 5.0f;       // units the eyes take to open
constexpr float kClosingFrom = 19.0f;  // units left when they start to close

render::LitVertex eyeCorner(float x, float y, float z, float u, float v) {
    return {x, y, z, 0.0f, 0.0f, 1.0f, 0xFFFFFFFFu, u, v};
}

}  // namespace

// The timer counts down from kBlinkLength, so a blink passes these branches from the bottom up:
// 21.2 gives 4 - 2 = 2, 10 gives 4, 3.7 gives 3 and 0.4 gives 0.
std::int32_t eyeFrame(float timer) {
    if (timer < 0.0f) {
        return 0;
    }
    if (timer < kOpening) {
        return static_cast<std::int32_t>(timer);
    }
    if (timer < kClosingFrom) {
        return 4;
    }
    if (timer < kBlinkLength) {
        return 4 - static_cast<std::int32_t>(timer - kClosingFrom);
    }
    return 0;
}

void EyeRing::load(const EffectsContext& context) {
    useRandom(context.random);
    if (context.pool != nullptr) {
        createBuffers(*context.pool);
        placeAll();
    }
}

void EyeRing::createBuffers(render::BufferPool& pool) {
    pool_ = &pool;
    for (EyePair& p : pairs_) {
        pool.createVertexBuffer(p.vertexBuffer, render::kLitVertexFormat, kEyeBufferVertices);
        // These values make an update that comes before placeAll place the pair at once.
        p.timer = -1.0f;
        p.blinksLeft = -1;
    }
}

void EyeRing::placeAll() {
    for (EyePair& p : pairs_) {
        place(p, true);
    }
}

void EyeRing::place(EyePair& p, bool randomTimer) {
    const RandomSource& frand = random_;
    p.angle = frand() * 360.0f;
    p.timer = randomTimer ? frand() * kBlinkLength : kBlinkLength;
    // A draw of 0.5 gives 2 + 1 = 3. The pair moves only when the count falls below zero, so it
    // blinks four times there.
    p.blinksLeft = static_cast<std::int32_t>(frand() * kMostExtraBlinks) + 1;
    static_cast<void>(frand());  // drawn and never used; kept so a seed gives the same ring
    const float y = world::kEyeRingHighY - (world::kEyeRingHighY - world::kEyeRingLowY) * frand();
    writeQuad(p, y);
}

void EyeRing::writeQuad(const EyePair& p, float y) {
    if (pool_ == nullptr) {
        // Without a pool or a lock the vertices stay as they were, though the pair's angle and
        // timer have already changed.
        return;
    }
    auto* v = static_cast<render::LitVertex*>(pool_->lockVertices(p.vertexBuffer));
    if (v == nullptr) {
        return;
    }
    const float a = math::toRadians(p.angle);
    // A quarter turn further gives the ring's tangent, so the quad runs from the ring point
    // sideways by kEyeWidth. At angle 0 it goes from (radius, 0) to (radius, width) in x and z.
    const float b = math::toRadians(p.angle + 90.0f);
    const float rx = world::kEyeRingRadius * math::fcos(a);
    const float rz = world::kEyeRingRadius * math::fsin(a);
    const float qx = rx + world::kEyeWidth * math::fcos(b);
    const float qz = rz + world::kEyeWidth * math::fsin(b);
    const float half = world::kEyeHeight / 2.0f;
    v[0] = eyeCorner(qx, y - half, qz, 0.99f, 0.99f);
    v[1] = eyeCorner(qx, y + half, qz, 0.99f, 0.01f);
    v[2] = eyeCorner(rx, y - half, rz, 0.01f, 0.99f);
    v[3] = eyeCorner(rx, y + half, rz, 0.01f, 0.01f);
    pool_->unlockVertices(p.vertexBuffer);
}

void EyeRing::update(float step) {
    for (EyePair& p : pairs_) {
        p.timer -= step;
        if (p.timer < 0.0f) {
            --p.blinksLeft;
            // Restarts at the full length and drops any overshoot, so one large step costs at most
            // one blink.
            p.timer = kBlinkLength;
        }
        if (p.blinksLeft < 0) {
            // The timer is full again here, which eyeFrame maps to 0, so a pair changes place with
            // its eyes closed.
            place(p, false);
        }
        p.frame = eyeFrame(p.timer);
    }
}

void EyeRing::setFrameTexture(std::size_t frame, const render::TextureRef& texture) {
    if (frame < kEyeFrames) {
        frames_[frame] = texture;
    }
}

const render::TextureRef& EyeRing::frameTexture(std::size_t frame) const {
    // Reading past the end gives the last frame, while setFrameTexture ignores such an index.
    return frames_[frame < kEyeFrames ? frame : kEyeFrames - 1];
}

}  // namespace effects
