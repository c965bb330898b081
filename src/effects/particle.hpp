#pragma once

#include <algorithm>
#include <cstdint>

#include "math/vector.hpp"

namespace effects {

// fadeStart of a particle that glows in to its peak at half its life and out again.
constexpr float kFadeInAndOut = -1.0f;

// One entry of an emitter. Ages, lives and fades count scene units (1.0 = 100 ms).
struct Particle {
    math::Vector3 position;
    float speed = 0.0f;      // multiplier of the velocity
    math::Vector3 velocity;  // world units per scene unit at speed 1
    bool active = false;
    float age = 0.0f;
    float life = 0.0f;       // the particle dies once its age passes this
    float peakAlpha = 0.0f;  // brightness at full strength, 0..255
    float fadeStart = 0.0f;  // age at which the fade-out begins, or kFadeInAndOut
    float size = 0.0f;       // half side of the drawn square, computed at draw
    float startSize = 0.0f;  // size at age 0
    float endSize = 0.0f;    // size at age = life
};

// The share of its brightness a soft particle (smoke, fog) keeps at view depth `z` with half side
// `size`: it fades in over min(size, 300) in front of the camera and out over the last 150 before
// the far plane of 900, so a bank that passes through the camera or the far plane comes and goes
// over several frames. Behind the camera, at the far plane or with no size it keeps nothing.
inline float depthFade(float z, float size) {
    const float reach = std::min(size, 300.0f);
    if (!(reach > 0.0f) || !(z > 0.0f)) {
        return 0.0f;
    }
    return std::clamp(z / reach, 0.0f, 1.0f) * std::clamp((900.0f - z) / 150.0f, 0.0f, 1.0f);
}

// The brightness the particle is drawn with at its age: full strength up to fadeStart and a linear
// fade to 0 at death, or for kFadeInAndOut a triangle that peaks at half life, times `scale` (the
// depth fade of soft particles). Clamped to 0..255 (a NaN counts as 0) before it is truncated, so
// no value wraps round.
inline std::uint8_t particleBrightness(const Particle& p, float scale = 1.0f) {
    float a = 0.0f;
    if (p.fadeStart == kFadeInAndOut) {
        const float half = p.life / 2.0f;
        a = p.age < half ? p.age * p.peakAlpha / half : (p.life - p.age) * p.peakAlpha / half;
    } else {
        a = p.age <= p.fadeStart ? p.peakAlpha : (p.life - p.age) * p.peakAlpha / (p.life - p.fadeStart);
    }
    a *= scale;
    if (!(a > 0.0f)) {
        return 0;
    }
    if (a >= 255.0f) {
        return 255;
    }
    return static_cast<std::uint8_t>(a);
}

}  // namespace effects
