#pragma once

#include "synth.hpp"

namespace assets::sound {

// The scene's effects, every one mono at 44.1 kHz (the 3D ones must be; the 2D ones are panned).
// Each generator is deterministic: the same build gives the same samples.

// A deep magical burst: a falling boom, a noise blast, a rising shimmer and a crackling tail.
Mono makeExplosion();
// A distant wolf: variant 1 a single long howl, variant 2 two wolves answering each other.
Mono makeWolfHowl(int variant);
// An eagle-owl: variant 1 the two-note "oo-HOO", variant 2 a three-note call.
Mono makeOwlHoot(int variant);
// A crow close by: variant 1 two caws, variant 2 three quicker ones.
Mono makeCrowCall(int variant);
// One long, harsh, rasping caw.
Mono makeCrowVocal();
// A bat: wing beats with high squeaks, seamless when looped.
Mono makeBatFlutter();

// A short burst of room: the sound played into a reverb and folded back to mono.
Mono withReverb(const Mono& dry, double roomSize, double damping, double wet, double dryLevel,
                double tailSeconds);

}  // namespace assets::sound
