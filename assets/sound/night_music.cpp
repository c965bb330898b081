/*
 * Composes the looping night piece and mixes it down. A walk over twelve chords places pads, bells
 * and a ghost voice in one mix and the bass in another; only the first goes through the reverb.
 * Both run past the loop's end so that releases and echoes can ring out before wrapTail is given
 * the loop length. The wind, already made to loop, is added after that, and one gain sets the
 * final peak. The steps depend on this order.
 */
#include "night_music.hpp"

#include <algorithm>
#include <cmath>

#include "instruments.hpp"
#include "reverb.hpp"

namespace assets::sound {
namespace {

// Seconds are derived from the frame counts, so the note grid and the loop's length rest on the
// same whole-frame figures.
constexpr double kBeat = static_cast<double>(kMusicBeatFrames) / kRate;
constexpr double kLoopSeconds = static_cast<double>(kMusicLoopFrames) / kRate;
constexpr int kChordBeats = 8;

// Pitches are MIDI note numbers. The position in voices also decides the place in the stereo
// field, from left to right.
struct Chord {
    int bass;
    int voices[4];
};

// i - VI - iv - V, i - III - bII... the harmonic minor's sharpened seventh keeps it uneasy.
const Chord kChords[12] = {
    {38, {50, 53, 57, 62}},  // Dm
    {46, {46, 53, 58, 62}},  // Bb
    {43, {43, 50, 55, 58}},  // Gm
    {45, {45, 52, 57, 61}},  // A
    {38, {50, 53, 57, 62}},  // Dm
    {41, {41, 48, 53, 57}},  // F
    {39, {51, 55, 58, 63}},  // Eb
    {45, {45, 52, 55, 61}},  // A7
    {46, {46, 53, 58, 62}},  // Bb
    {43, {43, 50, 55, 58}},  // Gm
    {40, {52, 55, 58, 62}},  // Em7b5
    {45, {45, 52, 57, 61}},  // A
};

// Times are in beats and pitch is a MIDI note number. Each row must have at least one tone,
// because the ghost voice takes its pitch from the first, and its tones should end within the
// chord's eight beats.
struct Tone {
    double beat;  // from the chord's start
    double length;
    int pitch;
};

// The tune, two bars per chord.
const std::vector<Tone> kMelody[12] = {
    {{0, 1, 69}, {1, 1, 74}, {2, 1, 77}, {3, 1, 76}, {4, 2, 74}, {6, 2, 69}},
    {{0, 1, 70}, {1, 1, 74}, {2, 1, 77}, {3, 1, 79}, {4, 2, 77}, {6, 2, 74}},
    {{0, 1.5, 79}, {1.5, 0.5, 77}, {2, 1, 76}, {3, 1, 74}, {4, 2, 70}, {6, 2, 74}},
    {{0, 1, 73}, {1, 1, 76}, {2, 2, 81}, {4, 1, 79}, {5, 1, 76}, {6, 2, 73}},
    {{0, 2, 86}, {2, 1, 81}, {3, 1, 77}, {4, 1, 76}, {5, 1, 77}, {6, 2, 74}},
    {{0, 1.5, 84}, {1.5, 0.5, 81}, {2, 1, 77}, {3, 1, 81}, {4, 3, 79}},
    {{0, 1, 79}, {1, 1, 82}, {2, 2, 87}, {4, 1, 86}, {5, 1, 82}, {6, 2, 79}},
    {{0, 1, 81}, {1, 1, 79}, {2, 1, 76}, {3, 1, 73}, {4, 2, 76}, {6, 2, 69}},
    {{0, 1, 77}, {1, 1, 82}, {2, 2, 86}, {4, 1, 84}, {5, 1, 82}, {6, 2, 77}},
    {{0, 2, 79}, {2, 1, 82}, {3, 1, 81}, {4, 1, 79}, {5, 1, 77}, {6, 2, 74}},
    {{0, 1, 76}, {1, 1, 79}, {2, 2, 82}, {4, 1, 81}, {5, 1, 79}, {6, 2, 76}},
    {{0, 2, 73}, {2, 1, 76}, {3, 1, 79}, {4, 3, 81}},
};

// Wind in the trees: band-passed noise whose colour and strength wander with periods that divide
// the loop, crossfaded over its own continuation at the end so that it runs through the seam.
Stereo makeWind() {
    const std::size_t fade = framesFor(4.0);
    // The extra four seconds are the continuation that is later blended into the loop's beginning.
    const std::size_t frames = kMusicLoopFrames + fade;
    Stereo wind;
    wind.left.assign(frames, 0.0f);
    wind.right.assign(frames, 0.0f);
    for (int channel = 0; channel < 2; ++channel) {
        // Separate seeds and a phase offset make the two sides differ, so the wind sounds wide and
        // its gusts do not peak on both sides together.
        Rng rng(channel == 0 ? 901 : 902);
        Biquad band = Biquad::bandPass(500.0, 0.8);
        Mono& out = channel == 0 ? wind.left : wind.right;
        const double offset = channel == 0 ? 0.0 : 1.7;
        for (std::size_t i = 0; i < frames; ++i) {
            const double t = static_cast<double>(i) / kRate;
            const double phase = 2.0 * kPi * t / kLoopSeconds;
            // Stays within 0 and 1. Seven and seventeen whole waves fit the loop, so the gusts
            // have the same strength at its end as at its start.
            const double gust =
                0.5 + 0.3 * std::sin(phase * 7.0 + offset) + 0.2 * std::sin(phase * 17.0 + 2.0 * offset);
            // The colour is updated every 64th frame, from 380 Hz in a lull to 800 Hz in a full
            // gust. The first frame already replaces the filter's initial setting.
            if ((i & 63) == 0) {
                band.setBandPass(380.0 + 420.0 * gust, 0.9);
            }
            // Squaring the gust deepens the lulls: half a gust gives a quarter of the full level.
            out[i] = band.process(rng.noise()) * static_cast<float>(0.05 * gust * gust);
        }
        for (std::size_t i = 0; i < fade; ++i) {
            const double u = static_cast<double>(i) / static_cast<double>(fade);
            const auto rise = static_cast<float>(std::sin(u * kPi / 2.0));
            const auto fall = static_cast<float>(std::cos(u * kPi / 2.0));
            // Frame 0 becomes purely the frame that follows the loop's last one, so the jump back
            // is seamless. Sine and cosine gains keep the power even for unrelated noise: halfway
            // through, both are 0.707.
            out[i] = out[i] * rise + out[kMusicLoopFrames + i] * fall;
        }
        out.resize(kMusicLoopFrames);
    }
    return wind;
}

}  // namespace

Stereo makeNightMusic() {
    // The fixed seed makes the small variations in playing identical on every run. Each tone draws
    // its start, level and pan in that order, so an added tone changes all the later ones.
    Rng feel(1234);
    Stereo room;  // what goes through the reverb
    Stereo bass;  // kept close and dry
    for (int c = 0; c < 12; ++c) {
        const Chord& chord = kChords[c];
        const double at = c * kChordBeats * kBeat;
        // The four voices sit at -0.6, -0.2, 0.2 and 0.6. Each lasts the whole chord, and its
        // release overlaps the next one, so the harmony has no gaps.
        for (int v = 0; v < 4; ++v) {
            playPad({.start = at,
                     .length = kChordBeats * kBeat,
                     .pitch = static_cast<double>(chord.voices[v]),
                     .level = 1.0,
                     .pan = -0.6 + 0.4 * v},
                    room);
        }
        playBass({.start = at, .length = 3.5 * kBeat, .pitch = static_cast<double>(chord.bass), .level = 0.9},
                 bass);
        // The same bass note returns on the fifth beat, softer than the first.
        playBass({.start = at + 4 * kBeat,
                  .length = 3.5 * kBeat,
                  .pitch = static_cast<double>(chord.bass),
                  .level = 0.7},
                 bass);
        for (const Tone& tone : kMelody[c]) {
            // A player's hand: a little early or late, a little louder or softer.
            const double start = at + tone.beat * kBeat + feel.range(-0.012, 0.012);
            // The cast drops the fraction, so tones on beats 0 and 4 get the full accent and one
            // on beat 1.5 counts as beat 1 and gets 0.8.
            const double accent = (static_cast<int>(tone.beat) % 4 == 0) ? 1.0 : 0.8;
            playBell({.start = start,
                      .length = tone.length * kBeat,
                      .pitch = static_cast<double>(tone.pitch),
                      .level = accent * feel.range(0.85, 1.0),
                      .pan = feel.range(-0.25, 0.25)},
                     room);
        }
        // From the second half of the first pass on, a voice without a body hums under the tune.
        if (c >= 4) {
            // The ghost holds the chord's first melody note an octave down, entering half a beat
            // late: 86 in the fifth chord becomes 74. It grows louder from the ninth chord and
            // changes sides with every chord.
            const Tone& lead = kMelody[c].front();
            playGhost({.start = at + 0.5 * kBeat,
                       .length = 7.0 * kBeat,
                       .pitch = static_cast<double>(lead.pitch - 12),
                       .level = c >= 8 ? 1.0 : 0.75,
                       .pan = c % 2 == 0 ? -0.5 : 0.5},
                      room);
        }
    }
    playToll({.start = 0.0, .length = 1.0, .pitch = 62, .level = 0.9, .pan = 0.3}, room);
    // The second toll falls on the seventh chord, 48 beats in, halfway through the twelve.
    playToll({.start = 6 * kChordBeats * kBeat, .length = 1.0, .pitch = 57, .level = 0.8, .pan = -0.3}, room);

    // Ten seconds beyond the loop leave space for the reverb's tail. Taking the larger size keeps
    // notes that already reach further from being cut.
    const std::size_t total = kMusicLoopFrames + framesFor(10.0);
    for (Stereo* part : {&room, &bass}) {
        part->left.resize(std::max(part->left.size(), total), 0.0f);
        part->right.resize(part->left.size(), 0.0f);
    }
    Reverb reverb(
        {.roomSize = 0.9, .damping = 0.4, .wet = 0.42, .dry = 0.75, .width = 1.0, .preDelaySeconds = 0.03});
    // The padding has to be there before this call, so that the echoes of the last chords have
    // frames to ring in.
    reverb.process(room);

    Stereo music;
    music.left.assign(std::max(room.frames(), bass.frames()), 0.0f);
    music.right.assign(music.left.size(), 0.0f);
    for (std::size_t i = 0; i < music.frames(); ++i) {
        // The two parts may differ in length, so the shorter one counts as silence past its end.
        music.left[i] = (i < room.frames() ? room.left[i] : 0.0f) + (i < bass.frames() ? bass.left[i] : 0.0f);
        music.right[i] =
            (i < room.frames() ? room.right[i] : 0.0f) + (i < bass.frames() ? bass.right[i] : 0.0f);
    }
    // Both channels use the same loop length, which keeps them aligned at the seam.
    wrapTail(music.left, kMusicLoopFrames);
    wrapTail(music.right, kMusicLoopFrames);

    // Added after wrapTail because the wind is exactly one loop long and already crosses the seam
    // by itself.
    const Stereo wind = makeWind();
    for (std::size_t i = 0; i < kMusicLoopFrames; ++i) {
        music.left[i] += wind.left[i];
        music.right[i] += wind.right[i];
    }
    // One gain from the louder channel keeps the balance between left and right. A silent mix is
    // left alone, which avoids dividing by zero.
    const float peak = std::max(peakOf(music.left), peakOf(music.right));
    if (peak > 0.0f) {
        const float gain = 0.7f / peak;
        for (std::size_t i = 0; i < kMusicLoopFrames; ++i) {
            music.left[i] *= gain;
            music.right[i] *= gain;
        }
    }
    return music;
}

}  // namespace assets::sound
