/*
 * Builds an owl call by adding short hoots into one growing mono buffer, then softens,
 * reverberates, fades and levels the sum. One Rng runs through the hoots of a call, drawing one
 * noise value per sample, so changing a hoot's length or place in the order changes the breath of
 * those after it.
 */
#include <algorithm>
#include <cmath>

#include "sound_effects.hpp"

namespace assets::sound {
namespace {

struct Hoot {
    double start;
    double length;
    double fromHz;
    double toHz;
    double level;
};

// A hoot is nearly a pure, low tone, blown softly on and off, with a touch of breath.
void addHoot(const Hoot& hoot, Rng& rng, Mono& out) {
    Oscillator tone(0.0);
    Oscillator second(0.25);
    Biquad breathBand = Biquad::bandPass(hoot.fromHz * 2.0, 2.0);
    const std::size_t begin = framesFor(hoot.start);
    const std::size_t frames = framesFor(hoot.length);
    if (out.size() < begin + frames) {
        out.resize(begin + frames, 0.0f);
    }
    for (std::size_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / kRate;
        // Progress through the hoot, from 0 to just under 1. For 335 to 295 Hz the midpoint is 315
        // + 12 = 327 Hz.
        const double u = t / hoot.length;
        // The pitch rises a little into the hoot and sinks at its end.
        const double f = hoot.fromHz + (hoot.toHz - hoot.fromHz) * u + 12.0 * std::sin(kPi * u);
        const double voiced = tone.sine(f) + 0.12 * second.sine(2.0 * f);
        const double breath = breathBand.process(rng.noise()) * 0.08;
        // The rise takes 30% of the hoot and the fall 45%, which leaves a quarter of it at full
        // level.
        const double envelope = swell(t, hoot.length * 0.3, hoot.length * 0.45, hoot.length);
        out[begin + i] += static_cast<float>((voiced + breath) * envelope * hoot.level);
    }
}

}  // namespace

Mono makeOwlHoot(int variant) {
    Rng rng(variant == 1 ? 101 : 202);
    Mono dry;
    if (variant == 1) {
        addHoot({0.05, 0.22, 310, 320, 0.55}, rng, dry);
        addHoot({0.55, 0.55, 335, 295, 1.0}, rng, dry);
    } else {
        addHoot({0.05, 0.30, 300, 310, 0.8}, rng, dry);
        addHoot({0.62, 0.18, 330, 325, 0.5}, rng, dry);
        addHoot({0.95, 0.60, 345, 290, 1.0}, rng, dry);
    }
    Biquad soft = Biquad::lowPass(1800.0, 0.7);
    for (float& s : dry) {
        s = soft.process(s);
    }
    Mono wet = withReverb(dry, 0.86, 0.55, 0.45, 0.7, 1.6);
    // Fading comes before scaling, so the 0.65 peak is measured on the finished shape.
    fadeEdges(wet, 0.005, 0.3);
    scaleTo(wet, 0.65f);
    return wet;
}

}  // namespace assets::sound
