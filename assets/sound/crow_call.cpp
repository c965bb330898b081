/*
 * Builds crow sounds from single caws placed on a timeline. Each public function seeds its own
 * generator, lets addCaw mix the caws into a dry buffer that grows as needed, and passes the
 * result to finish for filtering, reverb, fades and level. The caws of one call share the
 * generator, so changing the length or order of one also changes the random detail of those after
 * it.
 */
#include <algorithm>
#include <cmath>

#include "sound_effects.hpp"

namespace assets::sound {
namespace {

// Start and length are in seconds from the beginning of the dry buffer; level is a plain gain.
struct Caw {
    double start;
    double length;
    double pitchHz;
    double bend;  // relative pitch change over the caw
    double rasp;  // 0 clean .. 1 very rough
    double level;
};

// A caw: a buzzing voice (saw with jitter and a subharmonic) pushed through the bird's two strong
// resonances, roughened by fast amplitude flutter and noise.
void addCaw(const Caw& caw, Rng& rng, Mono& out) {
    Oscillator voice(rng.uniform());
    Oscillator sub(rng.uniform());
    Oscillator flutter(rng.uniform());
    Biquad formant1 = Biquad::bandPass(1350.0, 3.0);
    Biquad formant2 = Biquad::bandPass(2500.0, 4.0);
    Biquad hiss = Biquad::bandPass(3200.0, 1.5);
    OnePole jitter(30.0);
    const std::size_t begin = framesFor(caw.start);
    const std::size_t frames = framesFor(caw.length);
    // The buffer only grows, so earlier caws survive and the gaps between caws are silence.
    if (out.size() < begin + frames) {
        out.resize(begin + frames, 0.0f);
    }
    for (std::size_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double u = t / caw.length;
        // Low-passed noise drifts slowly; the same drift moves the pitch and the flutter rate, so
        // they waver together.
        const double wander = jitter.lowPass(rng.noise()) * 0.6;
        // The bend is strongest at u = 0.625 and partly undone by the end: 520 Hz with bend -0.08
        // sinks to about 478 Hz and closes near 495 Hz, before the drift.
        const double f = caw.pitchHz * (1.0 + caw.bend * std::sin(kPi * u * 0.8)) * (1.0 + 0.05 * wander);
        const double buzz = voice.saw(f) + caw.rasp * 0.5 * sub.saw(f * 0.5);
        // Flutter only ever lowers the level: rasp 0.55 moves it between about 0.75 and 1.
        const double rough = 1.0 - caw.rasp * 0.45 * (0.5 + 0.5 * flutter.sine(62.0 + 10.0 * wander));
        const double voiced = 1.6 * formant1.process(static_cast<float>(buzz)) +
                              1.1 * formant2.process(static_cast<float>(buzz)) + 0.15 * buzz;
        const double noise = hiss.process(rng.noise()) * 0.35 * caw.rasp;
        // The held part stops 0.09 s early, so the release of the same length fits inside the caw.
        const double envelope = adsr(t, 0.018, 0.12, 0.75, 0.09, caw.length - 0.09);
        out[begin + i] += static_cast<float>((voiced * rough + noise) * envelope * caw.level);
    }
}

Mono finish(Mono dry, double roomSize) {
    Biquad body = Biquad::highPass(350.0, 0.7);
    // Low frequencies are removed before the reverb, so they do not build up in its tail.
    for (float& s : dry) {
        s = body.process(s);
    }
    Mono wet = withReverb(dry, roomSize, 0.5, 0.25, 0.9, 0.9);
    fadeEdges(wet, 0.003, 0.2);
    scaleTo(wet, 0.75f);
    return wet;
}

}  // namespace

// Variant 1 is two longer, lower caws; any other value gives three shorter, higher ones.
Mono makeCrowCall(int variant) {
    Rng rng(variant == 1 ? 301 : 302);
    Mono dry;
    if (variant == 1) {
        addCaw({0.02, 0.38, 520, -0.08, 0.55, 1.0}, rng, dry);
        addCaw({0.58, 0.42, 500, -0.10, 0.6, 0.95}, rng, dry);
    } else {
        addCaw({0.02, 0.26, 580, -0.05, 0.45, 0.9}, rng, dry);
        addCaw({0.40, 0.26, 570, -0.06, 0.5, 1.0}, rng, dry);
        addCaw({0.78, 0.33, 540, -0.09, 0.55, 0.9}, rng, dry);
    }
    return finish(std::move(dry), 0.7);
}

// One long, low caw that bends upwards with almost full rasp, closer to a croak than to a call.
Mono makeCrowVocal() {
    Rng rng(303);
    Mono dry;
    addCaw({0.02, 0.85, 430, 0.12, 0.95, 1.0}, rng, dry);
    return finish(std::move(dry), 0.75);
}

}  // namespace assets::sound
