#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "synth.hpp"

namespace assets::sound {

// Ogg Vorbis through libvorbisenc and libogg, with a fixed stream serial number so that the same
// samples always give the same bytes. `quality` is libvorbis's VBR quality, -0.1 .. 1.0.
// Channels: 1 (`left` only) or 2. Returns false when the encoder refuses the settings.
bool encodeVorbis(const Stereo& signal, int channels, float quality, std::vector<std::uint8_t>& out);

// MP3 through libmp3lame, mono, constant bit rate (kbit/s).
bool encodeMp3(const Mono& signal, int bitRate, std::vector<std::uint8_t>& out);

bool writeFile(const std::string& path, const std::vector<std::uint8_t>& bytes);

}  // namespace assets::sound
