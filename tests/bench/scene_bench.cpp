// The night scene's cost per frame with what the scene archive holds and every emitter full.
// First whole scene frames on the OpenGL device (offscreen) against the frames of a bare SDL + GL
// program that only clears, swaps and finishes (bench_bare_frames, a process of its own at the
// same size), in turns of 7 rounds; then, on the recording device it is the scene's own work (update,
// skinning, particle buffer fills and draw submission) without a GL driver, the device keeping no record of
// calls and draws; on the OpenGL device (llvmpipe here) whole 1024 x 768 frames are set against
// clear-and-present frames of the same device, alternating.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "../support/night_scene_seam.hpp"
#include "effects/scene_textures.hpp"
#include "platform/gfx/recording/recording_driver.hpp"
#include "render/frame_cycle.hpp"
#include "scene/night_scene.hpp"
#include "scene/scene_device_state.hpp"

#include "../support/offscreen_gl.hpp"

namespace {

// The back buffer and the offscreen driver both take their size from these two constants, which
// keeps them equal.
constexpr std::uint32_t kWidth = 1024;
constexpr std::uint32_t kHeight = 768;

// Sorts its own copy and takes the upper middle value for an even count: of 40 samples, the 21st
// smallest. No samples give 0.
double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

// A scene loaded on `device` from archive 453, every emitter filled to its capacity with
// particles that outlive the run.
struct LoadedScene {
    // Members are destroyed in reverse order, so the scene goes first, while the textures and the
    // pool it was loaded with still exist. The driver and device belong to the caller and must
    // outlive this object.
    render::BufferPool pool;
    render::TextureManager textures;
    std::unique_ptr<scene::NightScene> night = std::make_unique<scene::NightScene>();

    LoadedScene(gfx::Driver& driver, gfx::Device& device) {
        pool.attach(&device);
        textures.initialise(&driver, &device, gfx::Format::X8R8G8B8, nullptr);
        scene::applySceneDeviceState(device);
        scene::SceneContext context;
        context.pool = &pool;
        context.textures = &textures;
        media::openMediaResource(context.archive, media::resource_id::kSceneArchive);
        night->loadScene(device, context, 1);
        night->loadEffectTextures(textures, context.archive);
        // At full strength all their life: black ones would be left out of the draw.
        constexpr float kLife = 1e9f;
        for (const auto& kind : effects::kEmitterKinds) {
            effects::ParticleSystem& e = scene::NightSceneSeam::emitter(*night, kind.emitter);
            for (std::uint32_t i = e.liveCount(); i < e.capacity(); ++i) {
                const float f = static_cast<float>(i);
                e.spawn(-600 + f, -500 + f * 0.2f, 300, 0, 0.01f, 0, 1, 20, 30, kLife, 200, kLife);
            }
        }
    }

    void frame(gfx::Device& device) {
        // A fixed step instead of the real elapsed time gives every run the same sequence of
        // updates, however fast the machine is.
        night->frameMove(device, 40.0f);
        device.beginScene();
        night->drawFrame(device);
        // The frame is not presented here: the OpenGL benchmark does that itself, and the
        // recording one leaves it out.
        device.endScene();
    }
};

// The median frame of one run of the bare program, or a negative value when it failed.
double bareFrameMs(std::uint32_t width, std::uint32_t height, int frames) {
    const std::string command = std::string(GRAVEMOOR_BARE_FRAMES) + " " + std::to_string(width) + " " +
                                std::to_string(height) + " " + std::to_string(frames) + " 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return -1;
    }
    double ms = -1;
    if (std::fscanf(pipe, "frame-ms %lf", &ms) != 1) {
        ms = -1;
    }
    return pclose(pipe) == 0 ? ms : -1;
}

void BM_SceneFrameAgainstBareFrame(benchmark::State& state) {
    const auto width = static_cast<std::uint32_t>(state.range(0));
    const auto height = static_cast<std::uint32_t>(state.range(1));
    fixtures::OffscreenGl gl;
    if (!gl.open({.width = width, .height = height})) {
        state.SkipWithError(("no headless OpenGL: " + gl.error).c_str());
        return;
    }
    LoadedScene s(*gl.driver, *gl.device);
    auto sceneFrame = [&] {
        const auto start = std::chrono::steady_clock::now();
        s.frame(*gl.device);
        gl.device->present();
        glFinish();
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    };
    for (int i = 0; i < 3; ++i) {
        sceneFrame();
    }
    constexpr int kFrames = 30;
    std::vector<double> ratios;
    std::vector<double> bare;
    std::vector<double> scene;
    for (auto _ : state) {
        const double b = bareFrameMs(width, height, kFrames);
        if (b <= 0) {
            state.SkipWithError("the bare program showed no frames");
            return;
        }
        std::vector<double> ms;
        for (int i = 0; i < kFrames; ++i) {
            ms.push_back(sceneFrame());
        }
        const double f = median(ms);
        bare.push_back(b);
        scene.push_back(f);
        ratios.push_back(f / b);
    }
    state.counters["ratio"] = median(ratios);
    state.counters["bare_ms"] = median(bare);
    state.counters["scene_ms"] = median(scene);
}
BENCHMARK(BM_SceneFrameAgainstBareFrame)
    ->Args({1024, 768})
    ->Args({1920, 1080})
    ->Iterations(7)
    ->Unit(benchmark::kMillisecond);

void BM_SceneWorkOnRecordingDevice(benchmark::State& state) {
    gfx::FakeSystem system;
    system.adapters.emplace_back();
    gfx::RecordingDriver driver(system);
    std::unique_ptr<gfx::Device> device;
    gfx::PresentParameters p = gfx::recordedBackBuffer(kWidth, kHeight, true);
    if (gfx::failed(driver.createDevice(0, gfx::DeviceType::Hal, nullptr, 0, p, device))) {
        state.SkipWithError("no recording device");
        return;
    }
    LoadedScene s(driver, *device);
    gfx::DeviceRecord& record = *driver.devices().back();
    record.keepCallsAndDraws = false;
    std::vector<double> ms;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        s.frame(*device);
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::uint32_t live = 0;
    for (const auto& kind : effects::kEmitterKinds) {
        live += s.night->effectSet().emitter(kind.emitter).liveCount();
    }
    state.counters["median_ms"] = median(ms);
    state.counters["particles"] = live;
}
BENCHMARK(BM_SceneWorkOnRecordingDevice)->Iterations(500)->Unit(benchmark::kMillisecond);

void BM_SceneFrameAgainstClearFrame(benchmark::State& state) {
    fixtures::OffscreenGl gl;
    if (!gl.open({.width = kWidth, .height = kHeight})) {
        state.SkipWithError(("no headless OpenGL: " + gl.error).c_str());
        return;
    }
    LoadedScene s(*gl.driver, *gl.device);
    auto timed = [&](bool withScene) {
        const auto start = std::chrono::steady_clock::now();
        if (withScene) {
            s.frame(*gl.device);
        } else {
            gl.device->beginScene();
            render::clearFrame(*gl.device);
            gl.device->endScene();
        }
        gl.device->present();
        glFinish();
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    };
    for (int i = 0; i < 3; ++i) {
        timed(true);
        timed(false);
    }
    std::vector<double> clear;
    std::vector<double> scene;
    for (auto _ : state) {
        clear.push_back(timed(false));
        scene.push_back(timed(true));
    }
    const double c = median(clear);
    const double f = median(scene);
    state.counters["clear_ms"] = c;
    state.counters["scene_ms"] = f;
    state.counters["scene_fps"] = f > 0 ? 1000.0 / f : 0;
    state.counters["ratio"] = c > 0 ? f / c : 0;
}
BENCHMARK(BM_SceneFrameAgainstClearFrame)->Iterations(40)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
