/*
 * Works out a particle's drawn brightness from its age, life, peak and fade start.
 */
#include <cmath>

#include "effects/particle.hpp"

namespace effects {

std::uint8_t particleBrightness(const Particle& p) {
    float a = 0.0f;
    if (p.fadeStart == kFadeInAndOut) {
        const float half = p.life / 2.0f;
        // With life 10 and peak 200, ages 2 and 8 both give 2 * 200 / 5 = 80.
        a = p.age < half ? p.age * p.peakAlpha / half : (p.life - p.age) * p.peakAlpha / half;
    } else {
        a = p.age <= p.fadeStart ? p.peakAlpha : (p.life - p.age) * p.peakAlpha / (p.life - p.fadeStart);
    }
    if (!(a > 0.0f)) {
        return 0;
    }
    if (a >= 255.0f) {
        return 255;
    }
    return static_cast<std::uint8_t>(a);
}

}  // namespace effects
