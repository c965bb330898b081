#pragma once

#include "synth.hpp"

namespace assets::sound {

// One note of an instrument, placed into a stereo mix: start and length in seconds, pitch as a MIDI
// note number (fractions allowed), level 0..1, pan -1 (left) .. 1 (right). Each instrument adds its
// own release beyond `length`; the mix grows as needed.
struct NoteEvent {
    double start = 0.0;
    double length = 1.0;
    double pitch = 60.0;
    double level = 1.0;
    double pan = 0.0;
};

// Slow, warm chord pad: detuned saws under a breathing low-pass filter.
void playPad(const NoteEvent& note, Stereo& mix);
// A music-box bell (two-operator FM with a bright attack and a long, pure decay).
void playBell(const NoteEvent& note, Stereo& mix);
// A soft round bass.
void playBass(const NoteEvent& note, Stereo& mix);
// A wavering, theremin-like voice for the eerie counter-line.
void playGhost(const NoteEvent& note, Stereo& mix);
// A distant church bell: inharmonic partials with a very long decay.
void playToll(const NoteEvent& note, Stereo& mix);

}  // namespace assets::sound
