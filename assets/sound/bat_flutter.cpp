/*
 * Synthesises a two-second loop of bat sounds by adding two layers into one buffer: evenly spaced
 * noise bursts for the wings, then groups of sine chirps. The buffer is longer than the loop, and
 * wrapTail gets the loop length to deal with the overhang. Both layers draw from one generator
 * with a fixed seed, so adding or moving a draw changes every sound after it.
 */
#include <algorithm>
#include <cmath>

#include "sound_effects.hpp"

namespace assets::sound {

Mono makeBatFlutter() {
    // Two seconds holding a whole number of wing beats, so the loop keeps the rhythm.
    constexpr double kLoopSeconds = 2.0;
    constexpr int kBeats = 26;
    const std::size_t loop = framesFor(kLoopSeconds);
    // Chirps can run past the loop: a group starting just before 2.0 s may have its third chirp
    // 0.09 s later, lasting up to 0.03 s, so it ends before 2.12 s.
    Mono out(loop + framesFor(0.3), 0.0f);
    Rng rng(404);

    // Wing beats: soft, papery bursts of band-limited noise.
    for (int beat = 0; beat < kBeats; ++beat) {
        // Beats lie 2 / 26 = 0.077 s apart, moved by up to 4 ms. The first can land before zero,
        // which the clamp on begin catches.
        const double at = kLoopSeconds * beat / kBeats + rng.range(-0.004, 0.004);
        const double centre = rng.range(700.0, 1100.0);
        Biquad band = Biquad::bandPass(centre, 1.4);
        Biquad thump = Biquad::lowPass(260.0, 0.8);
        Biquad soft = Biquad::lowPass(4000.0, 0.7);  // membranes, not paper
        const double level = rng.range(0.55, 0.8);
        const std::size_t begin = framesFor(std::max(at, 0.0));
        const std::size_t frames = framesFor(0.05);
        for (std::size_t i = 0; i < frames && begin + i < out.size(); ++i) {
            const double t = static_cast<double>(i) / kRate;
            // A 6 ms linear rise, then a decay that reaches exp(-0.044 * 70), about 5 %, when the
            // burst is cut at 50 ms.
            const double envelope = (t / 0.006 < 1.0 ? t / 0.006 : std::exp(-(t - 0.006) * 70.0));
            const float n = rng.noise();
            // One noise sample feeds both branches, so the flap and its low thump belong to the
            // same stroke.
            out[begin + i] += static_cast<float>(
                (soft.process(band.process(n)) * 1.2f + thump.process(n) * 0.9f) * envelope * level);
        }
    }

    // Squeaks: quick falling chirps high up, one to three at a time.
    double at = 0.11;
    while (at < kLoopSeconds) {
        const int count = 1 + static_cast<int>(rng.uniform() * 3.0);
        for (int c = 0; c < count; ++c) {
            const double from = rng.range(8500.0, 10500.0);
            const double to = from * rng.range(0.55, 0.7);
            const double length = rng.range(0.018, 0.03);
            const double level = rng.range(0.1, 0.16);
            Oscillator tone(0.0);
            // Chirps in a group start 45 ms apart and last at most 30 ms, so they stay separate.
            const std::size_t begin = framesFor(at + c * 0.045);
            const std::size_t frames = framesFor(length);
            for (std::size_t i = 0; i < frames && begin + i < out.size(); ++i) {
                const double t = static_cast<double>(i) / kRate;
                const double u = t / length;
                const double f = from + (to - from) * u;
                // The half-sine window is zero at both ends, which keeps such short tones from
                // clicking.
                out[begin + i] += static_cast<float>(tone.sine(f) * std::sin(kPi * u) * level);
            }
        }
        at += rng.range(0.3, 0.55);
    }
    wrapTail(out, loop);
    // Scaling comes last, so the level applies to the loop as wrapTail leaves it.
    scaleTo(out, 0.6f);
    return out;
}

}  // namespace assets::sound
