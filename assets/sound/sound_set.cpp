/*
 * Gathers the generated sounds with their paths and formats, and turns one into file bytes.
 * makeEffects and makeMusic render the samples, and encode picks the codec from the container and
 * the Vorbis quality from the channel count. wavBytes writes the same samples uncompressed.
 */
#include "sound_set.hpp"

#include <algorithm>
#include <cmath>

#include "encoders.hpp"
#include "night_music.hpp"
#include "platform/byte_io.hpp"
#include "sound_effects.hpp"

namespace assets::sound {
namespace {

using platform::appendU16;
using platform::appendU32;

// Vorbis quality: the effects are short and worth the bits; the music is long and soft.
constexpr float kEffectQuality = 0.4f;
constexpr float kMusicQuality = 0.2f;
constexpr int kMp3BitRate = 96;

ShippedSound mono(std::string path, Mono samples, Container container = Container::Vorbis) {
    ShippedSound s;
    s.path = std::move(path);
    s.container = container;
    s.channels = 1;
    // The right channel stays empty; frames() counts the left one, so the length is still correct.
    s.signal.left = std::move(samples);
    return s;
}

}  // namespace

std::vector<ShippedSound> makeEffects() {
    std::vector<ShippedSound> effects;
    effects.push_back(mono("SFX/Expl.ogg", makeExplosion()));
    effects.push_back(mono("SFX/Wolf1.ogg", makeWolfHowl(1)));
    effects.push_back(mono("SFX/Wolf2.ogg", makeWolfHowl(2)));
    effects.push_back(mono("SFX/Filin1.ogg", makeOwlHoot(1)));
    effects.push_back(mono("SFX/Filin2.ogg", makeOwlHoot(2)));
    effects.push_back(mono("SFX/Crow_Sp1.ogg", makeCrowCall(1)));
    effects.push_back(mono("SFX/Crow_Sp2.ogg", makeCrowCall(2)));
    effects.push_back(mono("SFX/Crow_Vocal.mp3", makeCrowVocal(), Container::Mp3));
    effects.push_back(mono("SFX/Bat.ogg", makeBatFlutter()));
    return effects;
}

ShippedSound makeMusic() {
    ShippedSound s;
    s.path = "SOUND_468.ogg";
    s.channels = 2;
    s.signal = makeNightMusic();
    return s;
}

bool encode(const ShippedSound& sound, std::vector<std::uint8_t>& bytes) {
    // The MP3 path takes the left channel alone, so it is meant for mono sounds.
    if (sound.container == Container::Mp3) {
        return encodeMp3(sound.signal.left, kMp3BitRate, bytes);
    }
    return encodeVorbis(sound.signal, sound.channels, sound.channels == 2 ? kMusicQuality : kEffectQuality,
                        bytes);
}

std::vector<std::uint8_t> wavBytes(const ShippedSound& sound) {
    const auto channels = static_cast<std::uint32_t>(sound.channels);
    const auto frames = static_cast<std::uint32_t>(sound.signal.frames());
    // Two bytes per sample: 44100 stereo frames take 176400 bytes. The sum is done in 32 bits,
    // like the size fields of the format.
    const std::uint32_t dataBytes = frames * channels * 2;
    std::vector<std::uint8_t> out;
    out.reserve(44 + dataBytes);
    out.insert(out.end(), {'R', 'I', 'F', 'F'});
    // The RIFF size leaves out the 8 bytes up to and including itself, so the 44-byte header
    // counts as 36.
    appendU32(out, 36 + dataBytes);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    appendU32(out, 16);
    // Format tag 1 is plain PCM; the 16 before it is the size of this format block.
    appendU16(out, 1);
    appendU16(out, channels);
    appendU32(out, kRate);
    // Bytes per second, 88200 for mono and 176400 for stereo, followed by the bytes per frame and
    // the bits per sample.
    appendU32(out, kRate * channels * 2);
    appendU16(out, channels * 2);
    appendU16(out, 16);
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    appendU32(out, dataBytes);
    for (std::uint32_t i = 0; i < frames; ++i) {
        for (std::uint32_t c = 0; c < channels; ++c) {
            const float v = c == 0 ? sound.signal.left[i] : sound.signal.right[i];
            // Clamping must come before the cast, because converting an out-of-range float to an
            // integer is undefined. A sample of 1.0 gives 32767, -1.0 gives -32767, and 1.5 is
            // held at 32767.
            const auto s =
                static_cast<std::int16_t>(std::clamp(std::nearbyint(v * 32767.0f), -32768.0f, 32767.0f));
            appendU16(out, static_cast<std::uint16_t>(s));
        }
    }
    return out;
}

}  // namespace assets::sound
