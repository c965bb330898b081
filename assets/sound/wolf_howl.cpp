/*
 * Synthesises one or two howls into a shared dry buffer, then filters, reverberates, fades and
 * levels the mix. addHowl follows a pitch curve with nine harmonics, feeds them to two resonances,
 * adds breath noise and sums the result at the howl's start time. Each howl has its own seed, so
 * its breath and vibrato do not depend on the other one.
 */
#include <algorithm>
#include <cmath>

#include "sound_effects.hpp"

namespace assets::sound {
namespace {

struct Howl {
    double start = 0.0;                            // seconds into the sound
    std::vector<std::pair<double, double>> pitch;  // (time from start, Hz)
    double length = 3.0;
    double level = 1.0;
    double vibratoRate = 5.0;
    std::uint64_t seed = 1;
};

// A howl is a voiced tone rich in low harmonics, shaped by a throat resonance that opens as the
// pitch climbs, with some breath in it.
void addHowl(const Howl& howl, Mono& out) {
    // The draws happen in a fixed order, two starting phases and then one noise value per sample;
    // another order would change the sound.
    Rng rng(howl.seed);
    Oscillator vibrato(rng.uniform());
    Oscillator wobble(rng.uniform());
    std::vector<Oscillator> partials(9);
    Biquad formantLow = Biquad::bandPass(700.0, 2.5);
    Biquad formantHigh = Biquad::bandPass(1500.0, 4.0);
    Biquad breathBand = Biquad::bandPass(1200.0, 1.2);
    const std::size_t begin = framesFor(howl.start);
    const std::size_t frames = framesFor(howl.length);
    // The buffer grows when needed and never shrinks, so howls can overlap and may be added in any
    // order.
    if (out.size() < begin + frames) {
        out.resize(begin + frames, 0.0f);
    }
    for (std::size_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double depth = 0.012 * std::min(1.0, t / 0.8);  // the vibrato grows into the held note
        // The curve holds its last value: variant 1 ends its points at 3.5 s but lasts 3.6 s, so
        // it stays around 430 Hz for the final 0.1 s. Vibrato moves the pitch by up to 1.2%, the
        // slow wobble by 0.4%.
        const double f0 =
            curve(t, howl.pitch) * (1.0 + depth * vibrato.sine(howl.vibratoRate) + 0.004 * wobble.sine(0.7));
        double voiced = 0.0;
        for (std::size_t k = 0; k < partials.size(); ++k) {
            const double n = static_cast<double>(k + 1);
            if (f0 * n > 9000.0) {
                // A partial above 9 kHz is silent, but its phase keeps moving so that it comes
                // back in step. The ninth one drops out once f0 passes 1000 Hz.
                partials[k].advance(f0 * n);
                continue;
            }
            voiced += partials[k].sine(f0 * n) / std::pow(n, 1.5);
        }
        // How far the throat is open: 0 up to 300 Hz, 1 from 700 Hz. At 500 Hz it is 0.5, which
        // puts the low resonance at 700 Hz and the loudness factor at 0.925.
        const double open = std::clamp((f0 - 300.0) / 400.0, 0.0, 1.0);
        formantLow.setBandPass(500.0 + 400.0 * open, 2.5);
        const double shaped = 0.55 * voiced + 1.4 * formantLow.process(static_cast<float>(voiced)) +
                              0.5 * formantHigh.process(static_cast<float>(voiced));
        const double breath = breathBand.process(rng.noise()) * 0.12;
        const double envelope = swell(t, 0.35, 0.9, howl.length) * (0.85 + 0.15 * open);
        out[begin + i] += static_cast<float>((shaped + breath) * envelope * howl.level);
    }
}

}  // namespace

Mono makeWolfHowl(int variant) {
    Mono dry;
    if (variant == 1) {
        addHowl({.start = 0.05,
                 .pitch = {{0.0, 360}, {0.45, 560}, {0.9, 610}, {2.3, 640}, {2.9, 600}, {3.5, 430}},
                 .length = 3.6,
                 .seed = 11},
                dry);
    } else {
        addHowl({.start = 0.05,
                 .pitch = {{0.0, 300}, {0.5, 500}, {1.6, 530}, {2.1, 480}, {2.6, 360}},
                 .length = 2.7,
                 .level = 0.9,
                 .vibratoRate = 4.6,
                 .seed = 23},
                dry);
        // The answer enters at 1.5 s while the first wolf sounds until 2.75 s, so they overlap for
        // 1.25 s.
        addHowl(
            {.start = 1.5,
             .pitch = {{0.0, 420}, {0.35, 700}, {1.2, 760}, {1.5, 700}, {1.9, 780}, {2.6, 740}, {3.1, 520}},
             .length = 3.2,
             .level = 0.7,
             .vibratoRate = 5.6,
             .seed = 37},
            dry);
    }
    // Far away across open ground: the highs are gone and the hills answer.
    Biquad air = Biquad::lowPass(2600.0, 0.7);
    Biquad rumble = Biquad::highPass(120.0, 0.7);
    for (float& s : dry) {
        s = rumble.process(air.process(s));
    }
    // The tail adds 2 s: variant 1 grows from 3.65 s to 5.65 s, and the fade below covers the last
    // 0.4 s of that.
    Mono wet = withReverb(dry, 0.88, 0.45, 0.55, 0.55, 2.0);
    fadeEdges(wet, 0.005, 0.4);
    scaleTo(wet, 0.7f);
    return wet;
}

}  // namespace assets::sound
