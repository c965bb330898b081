// Frame cost of the clock and frames-per-second overlays at 800 x 600 on the OpenGL device
// (llvmpipe here), against a clear-and-present frame of the same device in the same run. The two
// kinds of frame alternate so that both see the same machine; every frame is finished before the
// clock is read.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "render/buffer_pool.hpp"
#include "render/frame_cycle.hpp"
#include "render/loading_screen.hpp"
#include "render/overlays.hpp"
#include "render/texture_manager.hpp"
#include "scene/scene_device_state.hpp"

#include "../support/offscreen_gl.hpp"

namespace {

// Satisfies the calls that want a log and drops the text, so that no output mixes with the
// results.
struct Quiet : render::LogSink {
    void write(std::string_view) override {}
};

// Resident memory of the process in MiB.
double residentMiB() {
    // The first two numbers in statm are the total and the resident size, both in pages. 25 600
    // resident pages of 4096 bytes make 100 MiB. If the file can't be read the result is 0.
    std::ifstream statm("/proc/self/statm");
    std::size_t pages = 0;
    std::size_t resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// Takes a copy, so sorting leaves the caller's samples in order. With an even count it returns the
// upper of the two middle values: {1, 2, 3, 10} gives 3. No samples give 0.
double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

void BM_OverlayFrameAgainstClearFrame(benchmark::State& state) {
    fixtures::OffscreenGl gl;
    if (!gl.open({.width = 800, .height = 600})) {
        state.SkipWithError(("no headless OpenGL: " + gl.error).c_str());
        return;
    }
    Quiet quiet;
    render::OverlayState overlay;
    overlay.layout = render::kSceneOverlayLayout;
    render::loadDigitTextures(overlay.digits, gl.textures, quiet);
    std::uint32_t parity = 1;
    // The loading screen is shown before the scene's device state is applied, so the frames below
    // start from the latter.
    render::showLoadingScreen(*gl.device, gl.pool, overlay.overlayQuad, parity, quiet);
    scene::applySceneDeviceState(*gl.device);
    const render::OverlayOptions shown{true, true, true, 100, "23:59:59"};

    // Both kinds of frame share the begin, clear, end and present, which leaves drawOverlays as
    // the only difference between them. glFinish waits for the queued GL work; without it the
    // clock could stop while drawing was still pending.
    auto frame = [&](bool withOverlays) {
        const auto start = std::chrono::steady_clock::now();
        gl.device->beginScene();
        render::clearFrame(*gl.device);
        if (withOverlays) {
            render::drawOverlays(*gl.device, gl.pool, gl.textures, overlay, shown);
        }
        gl.device->endScene();
        gl.device->present();
        glFinish();
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    };
    // Five untimed pairs keep first-use costs out of the medians and out of the memory baseline
    // taken after them.
    for (int i = 0; i < 5; ++i) {
        frame(true);
        frame(false);
    }
    std::vector<double> clear;
    std::vector<double> overlays;
    const double residentBefore = residentMiB();
    // One iteration is a pair of frames, so the time the library reports covers both. The separate
    // costs are in the counters.
    for (auto _ : state) {
        clear.push_back(frame(false));
        overlays.push_back(frame(true));
    }
    const double c = median(clear);
    const double o = median(overlays);
    state.counters["clear_ms"] = c;
    state.counters["overlay_ms"] = o;
    state.counters["ratio"] = c > 0 ? o / c : 0;
    // A fixed figure, not one counted on the device; it has to be changed by hand if the overlays
    // draw differently.
    state.counters["draws"] = 2.0 * (8 + 3);
    state.counters["resident_mib"] = residentMiB();
    state.counters["resident_growth_mib"] = residentMiB() - residentBefore;
}
BENCHMARK(BM_OverlayFrameAgainstClearFrame)->Iterations(200)->Unit(benchmark::kMillisecond);

// Seven particle emitters at their fullest (172 800 bytes of vertices each) refilled and drawn every
// frame at 800 x 600: the frame's cost and what the process holds.
void BM_SevenFullEmittersRefilledEveryFrame(benchmark::State& state) {
    // The buffer holds 172800 / 28 = 6171 whole vertices, with 12 bytes left over, and they make
    // 2057 triangles.
    constexpr std::uint32_t kBytes = 172800;
    constexpr std::uint32_t kStride = 28;  // position, rhw, colour, one set of coordinates
    fixtures::OffscreenGl gl;
    if (!gl.open({.width = 800, .height = 600, .depth = false})) {
        state.SkipWithError(("no headless OpenGL: " + gl.error).c_str());
        return;
    }
    // Declared after the device, so the buffers are released before it goes.
    std::vector<gfx::VertexBufferPtr> emitters(7);
    for (auto& vb : emitters) {
        gl.device->createVertexBuffer(kBytes, gfx::Usage::Dynamic | gfx::Usage::WriteOnly, 0x144,
                                      gfx::Pool::Default, vb);
    }
    std::uint32_t frameNumber = 0;
    const auto frame = [&] {
        gl.device->beginScene();
        render::clearFrame(*gl.device);
        for (auto& vb : emitters) {
            void* data = nullptr;
            // Every vertex is written again below, so the old contents can be discarded. An
            // emitter whose lock fails is left out of this frame, as there is nowhere to write.
            if (gfx::failed(vb->lock(0, 0, data, gfx::LockFlags::Discard))) {
                continue;
            }
            // Small quads spread over the screen, a new place every frame.
            auto* f = static_cast<float*>(data);
            for (std::uint32_t v = 0; v < kBytes / kStride; ++v, f += kStride / 4) {
                // Four vertices in a row share a quad number, and the low two bits of v choose the
                // corner. For v = 9 in frame 10 the number is 2 + 10 = 12, so x = 444 % 790 + 4 =
                // 448 and y = 636 % 590 = 46. Adding the frame number moves each quad to where its
                // successor was.
                const std::uint32_t quad = v / 4 + frameNumber;
                f[0] = static_cast<float>(quad * 37 % 790) + ((v & 1) != 0 ? 4.0f : 0.0f);
                f[1] = static_cast<float>(quad * 53 % 590) + ((v & 2) != 0 ? 4.0f : 0.0f);
                f[2] = 0.5f;
                f[3] = 1.0f;
                std::uint32_t colour = 0x40FFA040;
                // The colour's bit pattern has to land in the float slot unchanged; an assignment
                // would convert the number to a float.
                std::memcpy(&f[4], &colour, 4);
                f[5] = f[6] = 0.0f;
            }
            vb->unlock();
            gl.device->setVertexShader(0x144);
            gl.device->setStreamSource(0, vb, kStride);
            gl.device->drawPrimitive(gfx::PrimitiveType::TriangleList, 0, kBytes / kStride / 3);
        }
        gl.device->endScene();
        gl.device->present();
        ++frameNumber;
    };
    for (int i = 0; i < 10; ++i) {
        frame();
    }
    const double residentBefore = residentMiB();
    for (auto _ : state) {
        frame();
    }
    // These frames are not finished one by one, so what is still queued is completed here, after
    // the timed loop and before memory is read.
    glFinish();
    state.counters["resident_mib"] = residentMiB();
    state.counters["resident_growth_mib"] = residentMiB() - residentBefore;
}
BENCHMARK(BM_SevenFullEmittersRefilledEveryFrame)->Iterations(200)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
