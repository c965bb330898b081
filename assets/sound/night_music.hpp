#pragma once

#include "synth.hpp"

namespace assets::sound {

// The saver's music: a slow night piece in D minor, 24 bars at about 66 beats a minute, 87 s,
// stereo 44.1 kHz. It is rendered as one period of a loop: whatever rings past the end (chord
// releases, bells, the room) is folded onto the start, so played back to back it never seams.
constexpr std::size_t kMusicBeatFrames = 40000;
constexpr std::size_t kMusicBeats = 96;
constexpr std::size_t kMusicLoopFrames = kMusicBeatFrames * kMusicBeats;

Stereo makeNightMusic();

}  // namespace assets::sound
