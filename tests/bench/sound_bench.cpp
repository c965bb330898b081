// Start-up decoding of every effect, and what feeding the music costs while it plays.
#include <benchmark/benchmark.h>

#include <chrono>

#include "assets/sound/sound_set.hpp"
#include "platform/audio/memory_decoder.hpp"
#include "platform/audio/openal_library.hpp"

namespace {

struct Encoded {
    std::vector<std::vector<std::uint8_t>> effects;
    std::vector<std::uint8_t> music;
};

const Encoded& encoded() {
    static const Encoded files = [] {
        Encoded e;
        for (const auto& effect : assets::sound::makeEffects()) {
            e.effects.emplace_back();
            assets::sound::encode(effect, e.effects.back());
        }
        assets::sound::encode(assets::sound::makeMusic(), e.music);
        return e;
    }();
    return files;
}

// All nine effects decoded whole, as the scene's start-up does.
void BM_DecodeAllEffects(benchmark::State& state) {
    const Encoded& files = encoded();
    for (auto _ : state) {
        for (const auto& bytes : files.effects) {
            audio::DecodedSound sound;
            benchmark::DoNotOptimize(audio::decodeToMono(bytes.data(), bytes.size(), sound));
        }
    }
}
BENCHMARK(BM_DecodeAllEffects)->Unit(benchmark::kMillisecond);

// The feeder's work for one second of music, through the real mixer: counter "core_share" is the
// part of one core it takes while the music plays in real time.
void BM_MusicFeederPerSecond(benchmark::State& state) {
    const Encoded& files = encoded();
    audio::OpenAlLibrary library({.loopback = true, .feederThread = false});
    if (!library.load() || !library.init(audio::kDefaultDevice, 44100, audio::kInitFlag3D, nullptr)) {
        state.SkipWithError("no OpenAL Soft");
        return;
    }
    const audio::Handle stream = library.streamCreate(files.music.data(), files.music.size(), 0);
    library.channelPlay(stream, true);
    library.channelSetFlags(stream, audio::kFlagLoop);
    std::vector<float> out(1024 * 2);
    double feederSeconds = 0.0;
    for (auto _ : state) {
        // One second of audio in 1024-frame periods; only the refills are timed.
        for (int block = 0; block < 44100 / 1024; ++block) {
            const auto begin = std::chrono::steady_clock::now();
            library.refillStreams();
            const auto end = std::chrono::steady_clock::now();
            feederSeconds += std::chrono::duration<double>(end - begin).count();
            state.PauseTiming();
            library.renderLoopback(out.data(), 1024);
            state.ResumeTiming();
        }
    }
    state.counters["core_share"] = benchmark::Counter(feederSeconds / static_cast<double>(state.iterations()),
                                                      benchmark::Counter::kDefaults);
}
BENCHMARK(BM_MusicFeederPerSecond)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
