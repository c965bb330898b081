#include <algorithm>
#include <cmath>

#include "sound_effects.hpp"

namespace assets::sound {

Mono makeExplosion() {
    constexpr double kLength = 4.2;
    constexpr double kBurst = 0.18;  // the charge builds before this
    Mono dry(framesFor(kLength), 0.0f);
    Rng rng(505);

    // The charge: a rising breath of noise into the burst.
    {
        Biquad band = Biquad::bandPass(400.0, 2.0);
        const std::size_t frames = framesFor(kBurst);
        for (std::size_t i = 0; i < frames; ++i) {
            const double u = static_cast<double>(i) / static_cast<double>(frames);
            band.setBandPass(300.0 + 2500.0 * u * u, 2.0);
            dry[i] += static_cast<float>(band.process(rng.noise()) * u * u * 0.6);
        }
    }
    const std::size_t burst = framesFor(kBurst);
    // The boom: a deep tone falling away, and the blast of noise whose brightness fades with it.
    {
        Oscillator boom(0.25);
        Biquad blast = Biquad::lowPass(4000.0, 0.8);
        for (std::size_t i = burst; i < dry.size(); ++i) {
            const double t = static_cast<double>(i - burst) / kRate;
            const double f = 38.0 + 70.0 * std::exp(-t * 4.0);
            const double boomLevel = std::min(1.0, t / 0.004) * std::exp(-t * 2.2);
            blast.setLowPass(180.0 + 4500.0 * std::exp(-t * 3.5), 0.8);
            const double blastLevel = std::min(1.0, t / 0.002) * std::exp(-t * 2.8);
            dry[i] += static_cast<float>(boom.sine(f) * boomLevel * 1.0 +
                                         blast.process(rng.noise()) * blastLevel * 0.9);
        }
    }
    // The magic: a glassy cluster that rises and shimmers after the blast.
    {
        const double ratios[] = {1.0, 1.189, 1.498, 1.782, 2.378};
        std::vector<Oscillator> voices(std::size(ratios));
        Oscillator tremolo(0.0);
        for (std::size_t i = burst; i < dry.size(); ++i) {
            const double t = static_cast<double>(i - burst) / kRate;
            const double glide = 1.0 + 0.5 * (1.0 - std::exp(-t * 1.5));
            const double level = std::min(1.0, t / 0.08) * std::exp(-t * 1.1) * 0.12;
            const double shimmer = 0.6 + 0.4 * tremolo.sine(9.0 + 4.0 * t);
            double sum = 0.0;
            for (std::size_t k = 0; k < voices.size(); ++k) {
                sum += voices[k].sine(880.0 * ratios[k] * glide) / static_cast<double>(k + 1);
            }
            dry[i] += static_cast<float>(sum * level * shimmer);
        }
    }
    // The crackle: sparks snapping, thick at first and thinning out.
    {
        double t = 0.05;
        while (t < kLength - kBurst - 0.2) {
            const double rate = 70.0 * std::exp(-t * 1.1) + 4.0;
            t += -std::log(1.0 - rng.uniform() * 0.999) / rate;
            const std::size_t begin = burst + framesFor(t);
            const double level = rng.range(0.15, 0.55) * (0.4 + 0.6 * std::exp(-t * 0.5));
            // Drawn one by one: the order of a call's arguments is the compiler's to choose.
            const double centre = rng.range(1800.0, 6500.0);
            const double q = rng.range(1.5, 4.0);
            Biquad snap = Biquad::bandPass(centre, q);
            const std::size_t frames = framesFor(0.012);
            for (std::size_t i = 0; i < frames && begin + i < dry.size(); ++i) {
                const double u = static_cast<double>(i) / kRate;
                const float impulse = i < 3 ? rng.noise() * 3.0f : rng.noise() * 0.3f;
                dry[begin + i] +=
                    static_cast<float>(snap.process(impulse) * std::exp(-u * 500.0) * level * 2.0);
            }
        }
    }
    Mono wet = withReverb(dry, 0.9, 0.4, 0.45, 0.8, 1.5);
    fadeEdges(wet, 0.002, 0.8);
    scaleTo(wet, 0.89f);
    return wet;
}

}  // namespace assets::sound
