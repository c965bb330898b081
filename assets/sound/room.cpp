/*
 * Pads the dry sound with tailSeconds of silence so the echoes can ring out past its last sample,
 * runs it through a fresh Reverb and averages the two channels.
 */
#include "reverb.hpp"
#include "sound_effects.hpp"

namespace assets::sound {

Mono withReverb(const Mono& dry, double roomSize, double damping, double wet, double dryLevel,
                double tailSeconds) {
    Mono padded = dry;
    padded.resize(dry.size() + framesFor(tailSeconds), 0.0f);
    Reverb reverb({.roomSize = roomSize, .damping = damping, .wet = wet, .dry = dryLevel, .width = 1.0});
    Stereo out;
    reverb.process(padded, out);
    Mono mono(out.frames());
    for (std::size_t i = 0; i < mono.size(); ++i) {
        mono[i] = 0.5f * (out.left[i] + out.right[i]);
    }
    return mono;
}

}  // namespace assets::sound
