// The shipped sounds, measured: we cannot listen in CI, so level, clipping, length, spectrum and
// the loop seams are checked by numbers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "assets/sound/night_music.hpp"
#include "assets/sound/sound_set.hpp"
#include "platform/audio/memory_decoder.hpp"
#include "spectrum.hpp"

namespace {

using assets::sound::ShippedSound;

double rmsDb(const std::vector<float>& s) {
    double sum = 0.0;
    for (float v : s) {
        sum += static_cast<double>(v) * v;
    }
    return 10.0 * std::log10(sum / static_cast<double>(std::max<std::size_t>(s.size(), 1)) + 1e-30);
}

float peak(const std::vector<float>& s) {
    float p = 0.0f;
    for (float v : s) {
        p = std::max(p, std::fabs(v));
    }
    return p;
}

// How far the first samples stray from the straight continuation of the last ones (a second
// difference across the seam), against the same measure inside the sound. A continuous join scores
// well below 1; cutting a piece of this music at a random place and joining it scores 3 to 16.
double seamJumpRatio(const std::vector<float>& s) {
    const std::size_t n = s.size();
    std::vector<float> bends;
    for (std::size_t i = 2; i < n; ++i) {
        bends.push_back(std::fabs(s[i] - 2.0f * s[i - 1] + s[i - 2]));
    }
    std::sort(bends.begin(), bends.end());
    const double typical = std::max(bends[bends.size() * 99 / 100], 1e-9f);
    const double across =
        std::max(std::fabs(s[0] - 2.0f * s[n - 1] + s[n - 2]), std::fabs(s[1] - 2.0f * s[0] + s[n - 1]));
    return across / typical;
}

const std::vector<ShippedSound>& effects() {
    static const std::vector<ShippedSound> all = assets::sound::makeEffects();
    return all;
}

const ShippedSound& music() {
    static const ShippedSound m = assets::sound::makeMusic();
    return m;
}

struct Expectation {
    const char* path;
    double minSeconds, maxSeconds;
    double lo, hi;    // a band that must carry
    double minShare;  // at least this share of the power
};

TEST(SoundAssets, EveryEffectHasItsLevelLengthAndColour) {
    const std::vector<Expectation> expected = {
        {"SFX/Expl.ogg", 3.0, 7.0, 20, 200, 0.3},     // the boom
        {"SFX/Wolf1.ogg", 3.0, 7.0, 300, 1600, 0.6},  // the howl's voice
        {"SFX/Wolf2.ogg", 3.0, 8.0, 280, 1600, 0.6},
        {"SFX/Filin1.ogg", 1.0, 4.0, 250, 420, 0.7},  // a low, nearly pure hoot
        {"SFX/Filin2.ogg", 1.0, 4.0, 250, 420, 0.7},
        {"SFX/Crow_Sp1.ogg", 0.8, 3.0, 400, 4000, 0.7},  // harsh mid-range
        {"SFX/Crow_Sp2.ogg", 0.8, 3.0, 400, 4000, 0.7},
        {"SFX/Crow_Vocal.mp3", 0.8, 3.0, 400, 4000, 0.6},
        {"SFX/Bat.ogg", 1.5, 3.0, 5000, 11000, 0.05},  // the squeaks
    };
    ASSERT_EQ(effects().size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const Expectation& e = expected[i];
        const ShippedSound& s = effects()[i];
        SCOPED_TRACE(e.path);
        EXPECT_EQ(s.path, e.path);
        EXPECT_EQ(s.channels, 1);
        const double seconds = static_cast<double>(s.signal.left.size()) / assets::sound::kRate;
        EXPECT_GE(seconds, e.minSeconds);
        EXPECT_LE(seconds, e.maxSeconds);
        EXPECT_LE(peak(s.signal.left), 0.9f);
        EXPECT_GE(peak(s.signal.left), 0.5f);
        EXPECT_GT(rmsDb(s.signal.left), -30.0);
        const auto power = soundtest::powerSpectrum(s.signal.left);
        EXPECT_GE(soundtest::bandShare(power, e.lo, e.hi), e.minShare);
        EXPECT_LT(soundtest::bandShare(power, 0, 20), 0.01);  // no DC or sub-sonic drift
    }
}

TEST(SoundAssets, TheBatLoopsWithoutAClick) {
    const ShippedSound& bat = effects().back();
    ASSERT_EQ(bat.path, "SFX/Bat.ogg");
    EXPECT_LT(seamJumpRatio(bat.signal.left), 1.0);
}

TEST(SoundAssets, TheMusicIsAStereoLoopOfOneToTwoMinutes) {
    const ShippedSound& m = music();
    EXPECT_EQ(m.channels, 2);
    ASSERT_EQ(m.signal.frames(), assets::sound::kMusicLoopFrames);
    const double seconds = static_cast<double>(m.signal.frames()) / assets::sound::kRate;
    EXPECT_GE(seconds, 60.0);
    EXPECT_LE(seconds, 120.0);
    for (const auto* channel : {&m.signal.left, &m.signal.right}) {
        EXPECT_LE(peak(*channel), 0.9f);
        EXPECT_GT(rmsDb(*channel), -28.0);
        EXPECT_LT(rmsDb(*channel), -12.0);
        EXPECT_LT(seamJumpRatio(*channel), 1.0);
        const auto power = soundtest::powerSpectrum(*channel);
        EXPECT_GT(soundtest::bandShare(power, 30, 1000), 0.6);     // dark and warm...
        EXPECT_GT(soundtest::bandShare(power, 1000, 8000), 0.01);  // ...with the bells above it
    }
    // Never silent for long anywhere in the loop, and so never a gap when it repeats.
    std::size_t quiet = 0, longest = 0;
    for (std::size_t i = 0; i < m.signal.frames(); ++i) {
        const bool q = std::fabs(m.signal.left[i]) < 1e-3f && std::fabs(m.signal.right[i]) < 1e-3f;
        quiet = q ? quiet + 1 : 0;
        longest = std::max(longest, quiet);
    }
    EXPECT_LT(longest, static_cast<std::size_t>(assets::sound::kRate / 1000));
}

TEST(SoundAssets, TheFilesDecodeBackToTheirSoundsAndAreTheSameEveryTime) {
    for (const ShippedSound& s : effects()) {
        SCOPED_TRACE(s.path);
        std::vector<std::uint8_t> first, second;
        ASSERT_TRUE(assets::sound::encode(s, first));
        ASSERT_TRUE(assets::sound::encode(s, second));
        EXPECT_EQ(first, second);
        audio::DecodedSound decoded;
        ASSERT_TRUE(audio::decodeToMono(first.data(), first.size(), decoded));
        EXPECT_EQ(decoded.rate, 44100);
        EXPECT_NEAR(static_cast<double>(decoded.mono.size()), static_cast<double>(s.signal.left.size()), 1.0);
    }
    std::vector<std::uint8_t> bytes;
    ASSERT_TRUE(assets::sound::encode(music(), bytes));
    EXPECT_LT(bytes.size(), 1500u * 1024u);
    audio::MemoryDecoder decoder;
    ASSERT_TRUE(decoder.open(bytes.data(), bytes.size()));
    EXPECT_EQ(decoder.channels(), 2);
    std::vector<std::int16_t> pcm(assets::sound::kMusicLoopFrames * 2 + 1024);
    std::size_t frames = 0;
    while (std::size_t got = decoder.read(pcm.data() + frames * 2, 4096)) {
        frames += got;
    }
    ASSERT_EQ(frames, assets::sound::kMusicLoopFrames);
    // Through the codec the seam still joins: the last frame leads into the first.
    std::vector<float> left(frames);
    for (std::size_t i = 0; i < frames; ++i) {
        left[i] = pcm[i * 2] / 32768.0f;
    }
    EXPECT_LT(seamJumpRatio(left), 1.0);
}

}  // namespace
