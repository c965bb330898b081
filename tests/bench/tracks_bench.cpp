// The cursor's cost per frame as the scene spends it, and the track file's parse.
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <memory>
#include <vector>

#include "platform/byte_io.hpp"
#include "scene/shot_sequencer.hpp"
#include "scene/track_follower.hpp"

namespace {

// 19 tracks like the shipped file: 8 winding paths for the flyers, 11 camera shots.
std::vector<std::uint8_t> trackFile() {
    // Point counts by track: the first eight make the flyers' paths, the other eleven the camera
    // shots.
    const int points[] = {46, 46, 28, 28, 79, 40, 40, 40, 10, 7, 10, 28, 7, 10, 7, 4, 10, 7, 4};
    platform::ByteWriter w;
    w.i32(19);
    for (int t = 0; t < 19; ++t) {
        w.u32(static_cast<std::uint32_t>(points[t]));
        w.u8(0);
        w.u8(t < 8 ? scene::evd::kFlagSet : 0);
        for (int i = 0; i < points[t]; ++i) {
            // Steps of 0.3 radians close a circle after about 21 points, and adding t starts each
            // track at another angle.
            const float a = 0.3f * static_cast<float>(i) + static_cast<float>(t);
            w.f32(600.0f * std::cos(a));
            w.f32(-600.0f + 40.0f * std::sin(2.0f * a));
            w.f32(600.0f * std::sin(a));
            // This condition must stay the same as the one below: a flagged point carries three
            // more floats and takes 33 bytes instead of 21.
            w.u8(t >= 8 && i % 3 == 0 ? scene::evd::kFlagSet : 0);
            if (t >= 8 && i % 3 == 0) {
                w.f32(0.0f);
                w.f32(-650.0f);
                w.f32(0.0f);
            }
            w.f32(t < 8 ? 4.0f : 1.5f);
            w.f32(0.0f);
        }
    }
    return w.bytes();
}

// Empty callbacks keep the cost of snapshots and skeleton changes out of the cursor's time.
struct NoScene : scene::ShotHost {
    void renderTransitionSnapshot() override {}
    void setSkeletonChoice(int) override {}
};

// A constant in place of chance gives every run the same choices.
float noRandom() {
    return 0.5f;
}

void BM_CursorFrame(benchmark::State& state) {
    const auto set = std::make_unique<scene::CameraTrackSet>();
    if (!set->load(trackFile())) {
        state.SkipWithError("track file refused");
        return;
    }
    std::array<scene::TrackFollower, 16> flyers{};
    for (std::size_t i = 0; i < flyers.size(); ++i) {
        // Sixteen flyers share tracks 0 to 7, two on each; the camera shots from track 8 on are
        // left to the sequencer.
        scene::placeFollower(*set, flyers[i], static_cast<int>(i % 8), 0, false);
    }
    NoScene host;
    scene::ShotSequencer camera(*set, host, noRandom);
    camera.start();
    for (auto _ : state) {
        for (auto& f : flyers) {
            scene::followTrack(*set, f, 0.4f, scene::kFollowerTurnRate, true);
        }
        camera.frameStep(0.4f);
        benchmark::DoNotOptimize(camera.camera().eye);
    }
}
BENCHMARK(BM_CursorFrame);

void BM_LoadTrackFile(benchmark::State& state) {
    const std::vector<std::uint8_t> bytes = trackFile();
    const auto set = std::make_unique<scene::CameraTrackSet>();
    for (auto _ : state) {
        // One set serves all passes, so from the second pass on load works on a set that was
        // loaded before.
        benchmark::DoNotOptimize(set->load(bytes));
    }
    state.counters["bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_LoadTrackFile);

}  // namespace

BENCHMARK_MAIN();
