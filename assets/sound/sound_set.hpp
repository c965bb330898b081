#pragma once

#include <string>
#include <vector>

#include "synth.hpp"

namespace assets::sound {

enum class Container { Vorbis, Mp3 };

// One file the saver ships: its path inside the SFX folder's parent ("SFX/Wolf1.ogg"), how it is
// encoded, and the samples.
struct ShippedSound {
    std::string path;
    Container container = Container::Vorbis;
    int channels = 1;
    Stereo signal;  // `left` only for mono
};

// Every effect of archive 453, in the scene's load order.
std::vector<ShippedSound> makeEffects();
ShippedSound makeMusic();

// Encodes a sound into the bytes of its file.
bool encode(const ShippedSound& sound, std::vector<std::uint8_t>& bytes);

// A plain 16-bit PCM WAV of the samples, for listening and for sox.
std::vector<std::uint8_t> wavBytes(const ShippedSound& sound);

}  // namespace assets::sound
