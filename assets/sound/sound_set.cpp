#include "sound_set.hpp"

#include <algorithm>
#include <cmath>

#include "encoders.hpp"
#include "night_music.hpp"
#include "sound_effects.hpp"

namespace assets::sound {
namespace {

// Vorbis quality: the effects are short and worth the bits; the music is long and soft.
constexpr float kEffectQuality = 0.4f;
constexpr float kMusicQuality = 0.2f;
constexpr int kMp3BitRate = 96;

ShippedSound mono(std::string path, Mono samples, Container container = Container::Vorbis) {
    ShippedSound s;
    s.path = std::move(path);
    s.container = container;
    s.channels = 1;
    s.signal.left = std::move(samples);
    return s;
}

void put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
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
    if (sound.container == Container::Mp3) {
        return encodeMp3(sound.signal.left, kMp3BitRate, bytes);
    }
    return encodeVorbis(sound.signal, sound.channels, sound.channels == 2 ? kMusicQuality : kEffectQuality,
                        bytes);
}

std::vector<std::uint8_t> wavBytes(const ShippedSound& sound) {
    const auto channels = static_cast<std::uint32_t>(sound.channels);
    const auto frames = static_cast<std::uint32_t>(sound.signal.frames());
    const std::uint32_t dataBytes = frames * channels * 2;
    std::vector<std::uint8_t> out;
    out.reserve(44 + dataBytes);
    out.insert(out.end(), {'R', 'I', 'F', 'F'});
    put32(out, 36 + dataBytes);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    put32(out, 16);
    put16(out, 1);
    put16(out, channels);
    put32(out, kRate);
    put32(out, kRate * channels * 2);
    put16(out, channels * 2);
    put16(out, 16);
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    put32(out, dataBytes);
    for (std::uint32_t i = 0; i < frames; ++i) {
        for (std::uint32_t c = 0; c < channels; ++c) {
            const float v = c == 0 ? sound.signal.left[i] : sound.signal.right[i];
            const auto s =
                static_cast<std::int16_t>(std::clamp(std::nearbyint(v * 32767.0f), -32768.0f, 32767.0f));
            put16(out, static_cast<std::uint16_t>(s));
        }
    }
    return out;
}

}  // namespace assets::sound
