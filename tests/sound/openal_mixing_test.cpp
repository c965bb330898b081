// Real mixing through OpenAL Soft's loopback device: what the saver would send to the speakers,
// rendered into memory and measured.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "assets/sound/encoders.hpp"
#include "platform/audio/openal_library.hpp"
#include "sound/sound_system.hpp"

namespace {

using assets::sound::kRate;
using assets::sound::Stereo;

constexpr double kTwoPi = 6.283185307179586;

// Fills both channels with the same sine, taking each phase from the frame index so no error adds
// up along the tone. An encoding failure is recorded with EXPECT because an ASSERT cannot return
// from a function that yields a value. The caller then still receives whatever bytes there are.
std::vector<std::uint8_t> toneOgg(double frequency, double seconds, int channels, float amplitude = 0.5f) {
    Stereo s;
    const auto frames = static_cast<std::size_t>(seconds * kRate);
    s.left.resize(frames);
    s.right.resize(frames);
    for (std::size_t i = 0; i < frames; ++i) {
        s.left[i] =
            amplitude * static_cast<float>(std::sin(kTwoPi * frequency * static_cast<double>(i) / kRate));
        s.right[i] = s.left[i];
    }
    std::vector<std::uint8_t> bytes;
    EXPECT_TRUE(assets::sound::encodeVorbis(s, channels, 0.5f, bytes));
    return bytes;
}

std::vector<std::uint8_t> toneMp3(double frequency, double seconds) {
    assets::sound::Mono m(static_cast<std::size_t>(seconds * kRate));
    for (std::size_t i = 0; i < m.size(); ++i) {
        m[i] = 0.5f * static_cast<float>(std::sin(kTwoPi * frequency * static_cast<double>(i) / kRate));
    }
    std::vector<std::uint8_t> bytes;
    EXPECT_TRUE(assets::sound::encodeMp3(m, 96, bytes));
    return bytes;
}

// Root mean square per channel, as linear amplitude rather than decibels. A full sine of amplitude
// 0.5 measures 0.5 / sqrt(2), about 0.354.
struct Levels {
    double left = 0.0;
    double right = 0.0;
};

// Takes a ratio of amplitudes, hence the factor 20: a ratio of 10 gives 20 dB and equal levels
// give 0 dB. A silent channel in the denominator gives infinity, which passes a lower bound, while
// silence in both gives NaN, which fails it.
double decibels(double ratio) {
    return 20.0 * std::log10(ratio);
}

// Builds a new library for each test, so handles, volume and queued audio do not carry over. With
// the feeder thread off, streams are refilled only when render() does it, which lets a test starve
// one on purpose.
class Loopback : public ::testing::Test {
  protected:
    // The order matters: load, then init, then the listener. A failed ASSERT here makes GoogleTest
    // skip the test body, so the tests can use lib() without checking it. The listener facing +x
    // with +y up is what puts negative z on the right in the positioning test.
    void SetUp() override {
        library_ = std::make_unique<audio::OpenAlLibrary>(
            audio::OpenAlOptions{.loopback = true, .feederThread = false});
        ASSERT_TRUE(library_->load()) << "libopenal.so.1 is needed for these tests";
        ASSERT_TRUE(library_->init(audio::kDefaultDevice, 44100, audio::kInitFlag3D, nullptr));
        lib().set3DFactors(-1.0f, 1.0f, -1.0f);
        // Yaw 0, pitch 0: looking along +x.
        const audio::Vec3 origin{0, 0, 0}, front{1, 0, 0}, top{0, 1, 0};
        lib().set3DPosition(&origin, nullptr, &front, &top);
        lib().apply3D();
    }

    audio::OpenAlLibrary& lib() { return *library_; }

    // Mixes `frames` stereo frames, topping up the streams every 1024 frames unless told not to.
    std::vector<float> render(std::size_t frames, bool refill = true) {
        // Samples are interleaved, two floats per frame, so frame offsets are doubled when
        // indexing. The last block may be short: 22050 frames are 21 blocks of 1024 and one of
        // 546. Refilling before each block, about 23 ms of sound, keeps a stream's queue from
        // running out.
        std::vector<float> out(frames * 2);
        constexpr std::size_t kBlock = 1024;
        for (std::size_t at = 0; at < frames; at += kBlock) {
            if (refill) {
                lib().refillStreams();
            }
            const std::size_t n = std::min(kBlock, frames - at);
            EXPECT_TRUE(lib().renderLoopback(out.data() + at * 2, n));
        }
        return out;
    }

    // Measures from `fromFrame` to the end, so callers can leave out the start of a render, where
    // gains may still be moving. Dividing by at least 1 gives 0 instead of NaN when the range
    // holds no frames.
    static Levels rms(const std::vector<float>& stereo, std::size_t fromFrame = 0) {
        Levels l;
        std::size_t n = 0;
        for (std::size_t i = fromFrame * 2; i + 1 < stereo.size(); i += 2, ++n) {
            l.left += static_cast<double>(stereo[i]) * stereo[i];
            l.right += static_cast<double>(stereo[i + 1]) * stereo[i + 1];
        }
        l.left = std::sqrt(l.left / static_cast<double>(std::max<std::size_t>(n, 1)));
        l.right = std::sqrt(l.right / static_cast<double>(std::max<std::size_t>(n, 1)));
        return l;
    }

    // Longest run of frames in which both channels stay below `threshold`.
    static std::size_t longestQuiet(const std::vector<float>& stereo, std::size_t fromFrame,
                                    float threshold) {
        // One loud sample in either channel resets the run. The result is in frames, so 44 means
        // about a millisecond.
        std::size_t best = 0, run = 0;
        for (std::size_t i = fromFrame * 2; i + 1 < stereo.size(); i += 2) {
            const bool quiet = std::fabs(stereo[i]) < threshold && std::fabs(stereo[i + 1]) < threshold;
            run = quiet ? run + 1 : 0;
            best = std::max(best, run);
        }
        return best;
    }

    // Loads, fetches a channel, starts it and then sets its flags, returning the channel rather
    // than the sample. Looping is the default because a test may render longer than its tone: the
    // pan test mixes 3 x 8192 = 24576 frames from a tone of 22050.
    audio::Handle playSample(const std::vector<std::uint8_t>& bytes, std::uint32_t flags, bool loop = true) {
        const audio::Handle sample = lib().sampleLoad(bytes.data(), bytes.size(), 1, flags);
        EXPECT_NE(sample, 0u);
        const audio::Handle channel = lib().sampleGetChannel(sample, false);
        EXPECT_NE(channel, 0u);
        lib().channelPlay(channel, true);
        lib().channelSetFlags(channel, loop ? audio::kFlagLoop : 0);
        return channel;
    }

    std::unique_ptr<audio::OpenAlLibrary> library_;
};

TEST_F(Loopback, TheMusicLoopsWithoutAGapOrAClick) {
    // 0.3 s of 220 Hz holds exactly 66 periods, so a seamless loop is a seamless sine.
    const auto music = toneOgg(220.0, 0.3, 2);
    const audio::Handle stream = lib().streamCreate(music.data(), music.size(), 0);
    ASSERT_NE(stream, 0u);
    lib().channelPlay(stream, true);
    lib().channelSetFlags(stream, audio::kFlagLoop);
    const auto out = render(kRate * 2);  // six loop points
    const std::size_t oneMs = kRate / 1000;
    // The sine itself lies below 0.01 for only one or two frames at each zero crossing, so a quiet
    // run of 44 frames must be a hole in the music. The first 64 frames are left out as start-up.
    EXPECT_LT(longestQuiet(out, 64, 0.01f), oneMs);
    // A click shows as a jump far steeper than the sine's own slope (2 pi f A per sample).
    const float maxSlope = static_cast<float>(kTwoPi * 220.0 * 0.5 / kRate);
    // Compares neighbouring frames of the left channel, starting at frame 128 because the index
    // counts floats. The steepest step of the sine is about 0.0157, and the limit of twice that
    // leaves room for coding noise.
    float worst = 0.0f;
    for (std::size_t i = 256; i + 2 < out.size(); i += 2) {
        worst = std::max(worst, std::fabs(out[i + 2] - out[i]));
    }
    EXPECT_LT(worst, maxSlope * 2.0f);
    EXPECT_NE(lib().channelIsActive(stream), 0);
}

TEST_F(Loopback, AStreamWithoutLoopEndsAndOneThatRanDryStartsAgain) {
    const auto music = toneOgg(330.0, 2.0, 2);
    const audio::Handle stream = lib().streamCreate(music.data(), music.size(), 0);
    lib().channelPlay(stream, true);
    // No refill for a whole second: the queued buffers (under 0.4 s) run out.
    const auto dry = render(kRate, false);
    // With under 0.4 s queued, more than 0.6 s of the second is silent, which clears the
    // half-second limit. The stream must still count as active, since it ran dry before the end of
    // its file.
    EXPECT_GT(longestQuiet(dry, 0, 1e-4f), static_cast<std::size_t>(kRate / 2));
    EXPECT_NE(lib().channelIsActive(stream), 0);
    const auto again = render(kRate / 2);
    EXPECT_GT(rms(again, 2048).left, 0.1);
    // The rest of the file plays out and the stream ends.
    render(kRate * 2);
    // The refilled renders add up to 2.5 s, more than the whole 2 s file, so the end is reached
    // however much was heard before the queue ran dry.
    EXPECT_EQ(lib().channelIsActive(stream), 0);
    EXPECT_LT(rms(render(4096)).left, 1e-4);
}

TEST_F(Loopback, ACutShortMusicFileNeitherHangsNorPlaysGarbage) {
    const auto music = toneOgg(220.0, 1.0, 2);
    // Keeps 60 percent of the file, then 200 bytes, then 4, which is just the Ogg page marker.
    // Either outcome is accepted: a refusal with the format error, or a stream that plays within
    // range.
    for (const std::size_t keep : {music.size() * 6 / 10, std::size_t{200}, std::size_t{4}}) {
        SCOPED_TRACE(keep);
        const std::vector<std::uint8_t> cut(music.begin(), music.begin() + static_cast<std::ptrdiff_t>(keep));
        const audio::Handle stream = lib().streamCreate(cut.data(), cut.size(), audio::kFlagLoop);
        if (stream == 0) {
            EXPECT_EQ(lib().errorGetCode(), audio::kErrorFormat);
            continue;
        }
        // Opened after all: looping what there is must neither spin nor leave the range.
        lib().channelPlay(stream, true);
        const auto out = render(kRate);
        for (float v : out) {
            ASSERT_LE(std::fabs(v), 1.0f);
        }
        // Freed in each round so that the next cut is heard alone.
        lib().streamFree(stream);
    }
    // A well-formed file without a single sample: looping it must end the stream, not spin.
    const auto silent = toneOgg(220.0, 0.0, 2);
    const audio::Handle empty = lib().streamCreate(silent.data(), silent.size(), audio::kFlagLoop);
    if (empty != 0) {
        lib().channelPlay(empty, true);
        render(4096);
        EXPECT_EQ(lib().channelIsActive(empty), 0);
    }
}

TEST_F(Loopback, APositionedSampleOnTheRightIsLouderThereAndIgnoresPan) {
    const auto tone = toneOgg(500.0, 0.5, 1);
    const audio::Handle channel = playSample(tone, audio::kFlag3D);
    const audio::Vec3 position{0, 0, -500};
    lib().channelSet3DAttributes(channel, 0, 100.0f, 10000.0f, 360, 360, 0);
    lib().channelSet3DPosition(channel, &position, nullptr, nullptr);
    lib().apply3D();
    const Levels placed = rms(render(8192), 1024);
    // 10 dB means the right channel is more than three times as strong. The combined level below
    // uses hypot because the split between the channels then does not matter: 0.354 / 5 is about
    // 0.071, from a distance of 500 over a minimum of 100.
    EXPECT_GT(decibels(placed.right / placed.left), 10.0);
    // The inverse distance law at five times the minimum distance.
    EXPECT_NEAR(std::hypot(placed.left, placed.right), 0.5 / std::sqrt(2.0) / 5.0, 0.03);

    // On a flat sample this pan would push the sound to the left. Here the right side must stay
    // ahead by the same 10 dB, since position decides.
    lib().channelSetAttributes(channel, audio::kKeepFrequency, audio::kKeepVolume, -100);
    const Levels panned = rms(render(8192), 1024);
    EXPECT_GT(decibels(panned.right / panned.left), 10.0);
}

TEST_F(Loopback, PanMovesAFlatSampleFromSideToSide) {
    const auto tone = toneOgg(500.0, 0.5, 1);
    const audio::Handle channel = playSample(tone, 0);
    for (const int pan : {100, -100}) {
        lib().channelSetAttributes(channel, audio::kKeepFrequency, audio::kKeepVolume, pan);
        const Levels l = rms(render(8192), 1024);
        const double louder = pan > 0 ? l.right / l.left : l.left / l.right;
        // 20 dB is a tenfold amplitude ratio. The 0.5 dB allowed at the centre is about 6 percent.
        EXPECT_GE(decibels(louder), 20.0) << "pan " << pan;
    }
    lib().channelSetAttributes(channel, audio::kKeepFrequency, audio::kKeepVolume, 0);
    const Levels centre = rms(render(8192), 1024);
    EXPECT_NEAR(decibels(centre.right / centre.left), 0.0, 0.5);
}

TEST_F(Loopback, TheMasterVolumeScalesTheWholeOutput) {
    const auto tone = toneOgg(440.0, 0.5, 1);
    playSample(tone, 0);
    // The reference comes from the same tone at the starting volume, so coding losses cancel in
    // the ratio.
    const double full = rms(render(8192), 1024).left;
    ASSERT_TRUE(lib().setVolume(25));
    EXPECT_EQ(lib().getVolume(), 25);
    render(2048);  // let the gain settle
    const double quarter = rms(render(8192), 1024).left;
    EXPECT_NEAR(quarter / full, 0.25, 0.02);
}

TEST_F(Loopback, OggAndMp3SamplesBothDecodeAndPlay) {
    const auto ogg = toneOgg(440.0, 0.25, 1);
    const auto mp3 = toneMp3(440.0, 0.25);
    for (const auto* bytes : {&ogg, &mp3}) {
        const audio::Handle sample = lib().sampleLoad(bytes->data(), bytes->size(), 1, 0);
        ASSERT_NE(sample, 0u);
        audio::SampleInfo info;
        ASSERT_TRUE(lib().sampleGetInfo(sample, info));
        EXPECT_EQ(info.frequency, 44100u);
        // Two bytes per mono sample, so 0.25 s is 11025 samples. MP3 data comes in frames of 1152
        // samples, so this length is met only if the padding is trimmed.
        EXPECT_NEAR(info.lengthBytes / 2.0, 0.25 * kRate, 2.0);
        const audio::Handle channel = lib().sampleGetChannel(sample, false);
        lib().channelPlay(channel, true);
        EXPECT_GT(rms(render(4096), 1024).left, 0.1);
        lib().sampleStop(sample);
    }
    const std::uint8_t junk[64] = {1, 2, 3};
    EXPECT_EQ(lib().sampleLoad(junk, sizeof junk, 1, 0), 0u);
    EXPECT_EQ(lib().errorGetCode(), audio::kErrorFormat);
}

TEST_F(Loopback, ASampleThatEndedIsInactiveAndPlaysAgainFromTheStart) {
    const auto tone = toneOgg(440.0, 0.1, 1);
    const audio::Handle channel = playSample(tone, 0, false);
    EXPECT_EQ(lib().channelIsActive(channel), 1);
    // Renders 11025 frames against a tone of 4410, so the sample surely ends. The replay below
    // measures 2048 frames, which lie inside the tone.
    render(kRate / 4);
    EXPECT_EQ(lib().channelIsActive(channel), 0);
    lib().channelPlay(channel, true);
    EXPECT_EQ(lib().channelIsActive(channel), 1);
    EXPECT_GT(rms(render(2048), 256).left, 0.1);
}

TEST(NoLibrary, ANameThatDoesNotLoadLeavesSoundOff) {
    sound::SoundSystem system(std::make_unique<audio::OpenAlLibrary>(
        audio::OpenAlOptions{.libraryName = "libgravemoor-no-such-al.so.9"}));
    system.presetMasterVolume(80);
    system.init(nullptr);
    EXPECT_EQ(system.enabled(), 0);
    const std::uint8_t bytes[8] = {};
    // A failed load still returns id 0 and leaves an entry marked as not loaded, so indexing
    // samples() with it is valid.
    EXPECT_EQ(system.loadSampleFromMemory(bytes, sizeof bytes, 8), 0);
    EXPECT_FALSE(system.samples()[0].loaded);
    system.playSample(0, 1);
    system.shutdown();
    EXPECT_EQ(system.enabled(), 0);
}

}  // namespace
