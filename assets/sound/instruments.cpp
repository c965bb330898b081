/*
 * Plays single notes into a shared stereo mix. Each play function sets up fresh oscillators and
 * filters for its note and hands render a function from time to sample; render sizes the mix,
 * applies level and pan, and adds the result. Because notes are added, they may overlap and be
 * played in any order. The voices keep phase and filter state between calls, so they depend on
 * being called once per frame in rising time.
 */
#include "instruments.hpp"

#include <algorithm>
#include <cmath>

namespace assets::sound {
namespace {

// Equal-power pan gains.
void panGains(double pan, float& left, float& right) {
    // Maps pan -1..1 to an angle of 0..90 degrees. The centre gives 0.707 on both sides, and the
    // squares always sum to 1, so a note keeps its loudness wherever it is placed.
    const double angle = (std::clamp(pan, -1.0, 1.0) + 1.0) * kPi / 4.0;
    left = static_cast<float>(std::cos(angle));
    right = static_cast<float>(std::sin(angle));
}

// Only the left side is measured, so both channels must enter with the same length; the mix never
// shrinks.
void ensure(Stereo& mix, std::size_t frames) {
    if (mix.left.size() < frames) {
        mix.left.resize(frames, 0.0f);
        mix.right.resize(frames, 0.0f);
    }
}

// Sound stops dead after length plus release, so each voice has to bring its own level close to
// zero by then.
template <typename Voice>
void render(const NoteEvent& note, double release, Stereo& mix, Voice&& voice) {
    const std::size_t begin = framesFor(note.start);
    const std::size_t frames = framesFor(note.length + release);
    ensure(mix, begin + frames);
    float left = 0.0f;
    float right = 0.0f;
    panGains(note.pan, left, right);
    for (std::size_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const float s = static_cast<float>(voice(t) * note.level);
        mix.left[begin + i] += s * left;
        mix.right[begin + i] += s * right;
    }
}

}  // namespace

void playPad(const NoteEvent& note, Stereo& mix) {
    const double f = noteFrequency(note.pitch);
    // The seed comes from the note itself, so a note sounds the same on every run while the voices
    // of a chord get different phases: pitch 50 at time 0 gives 50007.
    const std::uint64_t seed = static_cast<std::uint64_t>(note.pitch * 1000.0 + note.start * 10.0) + 7;
    Rng rng(seed);
    Oscillator a(rng.uniform()), b(rng.uniform()), c(rng.uniform()), sub(rng.uniform()), lfo(rng.uniform());
    Biquad filter = Biquad::lowPass(800.0, 0.9);
    constexpr double kRelease = 2.2;
    std::size_t n = 0;
    render(note, kRelease, mix, [&](double t) {
        const double detune = 0.0045;  // about 8 cents
        const double raw =
            a.saw(f) + b.saw(f * (1.0 + detune)) + c.saw(f * (1.0 - detune)) + 0.25 * sub.triangle(f * 0.5);
        const double wave = lfo.sine(0.13);
        // Moving the cutoff every sample costs little at this size and keeps the sweep smooth.
        if ((n++ & 31) == 0) {
            // Runs on the first sample and every 32nd after it. The cutoff moves between 300 and
            // 1000 Hz, one full sweep taking about 7.7 s.
            filter.setLowPass(650.0 + 350.0 * wave, 0.9);
        }
        return filter.process(static_cast<float>(raw)) * 0.11 * adsr(t, 1.6, 0.8, 0.8, kRelease, note.length);
    });
}

void playBell(const NoteEvent& note, Stereo& mix) {
    const double f = noteFrequency(note.pitch);
    Oscillator carrier(0.0), modulator(0.0), shimmer(0.0);
    constexpr double kRelease = 3.2;
    render(note, kRelease, mix, [&](double t) {
        // The modulation starts at 2.05 and falls to about 0.34 after half a second, so a bright
        // strike settles into a nearly pure tone.
        const double index = 1.8 * std::exp(-t * 6.0) + 0.25;
        const double m = modulator.sine(f * 3.5) * index;
        // The phase is advanced by hand because the modulation has to be added to it before the
        // sine is taken.
        carrier.advance(f);
        const double tone = std::sin(2.0 * kPi * carrier.phase() + m);
        const double octave = 0.25 * shimmer.sine(f * 2.0) * std::exp(-t * 3.0);
        const double attack = std::min(1.0, t / 0.004);
        // The decay runs from the strike and ignores note.length, which only sets where render
        // stops. A 0.5 s note is cut at 3.7 s, when this factor is down to about 1 %.
        return (tone + octave) * attack * std::exp(-t * 1.25) * 0.5;
    });
}

void playBass(const NoteEvent& note, Stereo& mix) {
    const double f = noteFrequency(note.pitch);
    Oscillator body(0.0), edge(0.0);
    Biquad filter = Biquad::lowPass(380.0, 0.7);
    constexpr double kRelease = 1.0;
    render(note, kRelease, mix, [&](double t) {
        // The triangle an octave up gives the bass an edge, which the low-pass filter then rounds
        // off.
        const double raw = body.sine(f) + 0.35 * edge.triangle(f * 2.0);
        return filter.process(static_cast<float>(raw)) * 0.42 *
               adsr(t, 0.09, 0.5, 0.65, kRelease, note.length);
    });
}

void playGhost(const NoteEvent& note, Stereo& mix) {
    const double f = noteFrequency(note.pitch);
    Oscillator tone(0.0), second(0.0), vibrato(0.0), drift(0.3);
    constexpr double kRelease = 1.4;
    render(note, kRelease, mix, [&](double t) {
        // The vibrato grows over the first 1.2 s to 0.9 % of the pitch, about 4 Hz at 440 Hz, so
        // the note starts steady. A slower drift of 0.3 % is there from the start.
        const double depth = 0.009 * std::min(1.0, t / 1.2);
        const double g = f * (1.0 + depth * vibrato.sine(5.3) + 0.003 * drift.sine(0.4));
        const double raw = tone.sine(g) + 0.18 * second.sine(g * 2.0);
        return raw * 0.11 * adsr(t, 0.9, 0.4, 0.85, kRelease, note.length);
    });
}

void playToll(const NoteEvent& note, Stereo& mix) {
    const double f = noteFrequency(note.pitch);
    // Partials of a cast bell relative to its strike note: hum, prime, minor third, fifth, nominal...
    const double ratios[] = {0.5, 1.0, 1.183, 1.506, 2.0, 2.514, 2.662, 3.011};
    const double levels[] = {0.5, 1.0, 0.55, 0.3, 0.45, 0.2, 0.15, 0.1};
    // Higher partials die sooner: the hum takes 2.9 s to fall to 37 %, the top one 0.4 s. The
    // three tables run in parallel and the ratios set the count, so a new partial needs an entry
    // in each.
    const double decays[] = {0.35, 0.6, 0.8, 1.0, 1.2, 1.8, 2.0, 2.6};
    std::vector<Oscillator> partials(std::size(ratios));
    constexpr double kRelease = 7.0;
    render(note, kRelease, mix, [&](double t) {
        double sum = 0.0;
        for (std::size_t k = 0; k < partials.size(); ++k) {
            sum += partials[k].sine(f * ratios[k]) * levels[k] * std::exp(-t * decays[k]);
        }
        return sum * std::min(1.0, t / 0.003) * 0.12;
    });
}

}  // namespace assets::sound
