// The effects' cost: the update and buffer fill of all seven emitters full (5 600 particles) on
// the recording device (memory buffers, so the figure is our own code) and on the OpenGL device
// (with its buffer uploads); and the frame cost of the set-up fog and smoke at 1024 x 768 on
// llvmpipe against a bare frame, with the brightness the fog adds.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "effects/effect_set.hpp"
#include "effects/scene_textures.hpp"
#include "math/random.hpp"
#include "math/scalar.hpp"
#include "math/view_matrices.hpp"
#include "platform/gfx/recording/recording_driver.hpp"
#include "render/device_state.hpp"

#include "../support/offscreen_gl.hpp"

namespace {

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

double residentMb() {
    std::ifstream status("/proc/self/statm");
    long pages = 0, resident = 0;
    status >> pages >> resident;
    return static_cast<double>(resident) * 4096.0 / (1024.0 * 1024.0);
}

// Every emitter full of long-lived particles in front of a camera at the origin looking down +z.
void fill(effects::EffectSet& set) {
    math::srand(1);
    for (const effects::EmitterKind& k : effects::kEmitterKinds) {
        effects::ParticleSystem& e = set.emitter(k.emitter);
        for (std::uint32_t i = 0; i < e.capacity(); ++i) {
            e.spawn(math::frand() * 400 - 200, math::frand() * 300 - 150, math::frand() * 500 + 300, 0,
                    0.001f, 0, 1, 5, 8, 1e9f, 200, effects::kFadeInAndOut);
        }
    }
}

void lookDownZ(gfx::Device& d) {
    math::Matrix view;
    math::lookAtMatrix(view, {0, 0, 0}, {0, 0, 1}, {0, 1, 0});
    d.setTransform(gfx::TransformType::View, view);
}

void updateAndFill(effects::EffectSet& set, const effects::Renderer& r) {
    for (const effects::EmitterKind& k : effects::kEmitterKinds) {
        set.emitter(k.emitter).update(0.02f);
    }
    set.drawSmoke(90, 0, r);
    set.drawFogFireAndSparks(90, 0, r);
}

void BM_UpdateAndFillSevenFullEmitters_Recording(benchmark::State& state) {
    gfx::FakeSystem system;
    system.adapters.emplace_back();
    gfx::RecordingDriver driver(system);
    gfx::PresentParameters p = gfx::recordedBackBuffer(1024, 768, true);
    std::unique_ptr<gfx::Device> device;
    driver.createDevice(0, gfx::DeviceType::Hal, nullptr, 0, p, device);
    render::BufferPool pool;
    pool.attach(device.get());
    render::TextureManager textures;
    textures.initialise(&driver, device.get(), p.backBufferFormat, nullptr);
    lookDownZ(*device);
    auto set = std::make_unique<effects::EffectSet>();
    set->setUp(pool);
    fill(*set);
    gfx::DeviceRecord& record = *driver.devices().back();
    std::size_t n = 0;
    for (auto _ : state) {
        updateAndFill(*set, {*device, pool, textures});
        if (++n % 512 == 0) {
            record.calls.clear();  // the recorder's call log is no part of the cost
        }
    }
    state.counters["live"] = 7.0 * 800;
}
BENCHMARK(BM_UpdateAndFillSevenFullEmitters_Recording)->Unit(benchmark::kMicrosecond);

// The same through the GL device; the draws are submitted but never finished, so this is the
// processor's share of a frame. Resident memory is sampled before and after: a buffer refilled
// after a draw moves on through a ring of GL buffers, so the emitters' buffers multiply.
void BM_UpdateAndFillSevenFullEmitters_Gl(benchmark::State& state) {
    fixtures::OffscreenGl gl;
    if (!gl.open({.width = 64, .height = 64})) {
        state.SkipWithError(("no headless OpenGL: " + gl.error).c_str());
        return;
    }
    render::applyBaseDeviceState(*gl.device);
    // Seen from behind: everything is clipped, so llvmpipe spends nothing on pixels.
    math::Matrix view;
    math::lookAtMatrix(view, {0, 0, 0}, {0, 0, -1}, {0, 1, 0});
    gl.device->setTransform(gfx::TransformType::View, view);
    auto set = std::make_unique<effects::EffectSet>();
    set->setUp(gl.pool);
    fill(*set);
    const double before = residentMb();
    std::size_t frames = 0;
    for (auto _ : state) {
        gl.device->beginScene();
        updateAndFill(*set, {*gl.device, gl.pool, gl.textures});
        gl.device->endScene();
        if (++frames % 64 == 0) {
            state.PauseTiming();
            gl.device->present();
            glFinish();
            state.ResumeTiming();
        }
    }
    glFinish();
    // Google Benchmark runs this more than once; later runs reuse the pages the first one freed, so
    // the growth is the first run's.
    static double firstGrowth = -1.0;
    if (firstGrowth < 0.0) {
        firstGrowth = residentMb() - before;
    }
    state.counters["resident_growth_mb"] = firstGrowth;
    state.counters["frames"] = static_cast<double>(frames);
}
BENCHMARK(BM_UpdateAndFillSevenFullEmitters_Gl)->Iterations(300)->Unit(benchmark::kMicrosecond);

struct View {
    const char* name;
    math::Vector3 eye;
    float yaw;  // pitch 0
};

// Shots from inside and beside the fog volume, looking along it and across it.
constexpr View kViews[] = {{"along", {100, -550, -1500}, 90},
                           {"centre", {0, -500, 0}, 90},
                           {"across", {-600, -450, 600}, 180},
                           {"high", {500, -300, -500}, 0}};

void look(gfx::Device& d, const View& v) {
    const float y = math::toRadians(v.yaw);
    const math::Vector3 target{v.eye.x + std::cos(y), v.eye.y, v.eye.z + std::sin(y)};
    math::Matrix view;
    math::lookAtMatrix(view, v.eye, target, {0, 1, 0});
    d.setTransform(gfx::TransformType::View, view);
}

void setAdditive(gfx::Device& d) {
    d.setRenderState(gfx::RenderState::AlphaTestEnable, 0);
    d.setRenderState(gfx::RenderState::AlphaBlendEnable, 1);
    d.setRenderState(gfx::RenderState::SrcBlend, gfx::Blend::SrcAlpha);
    d.setRenderState(gfx::RenderState::DestBlend, gfx::Blend::One);
    d.setRenderState(gfx::RenderState::ZWriteEnable, 0);
    d.setRenderState(gfx::RenderState::Lighting, 0);
}

// Mean and largest brightness (the brightest channel, 0..255) of a frame over black.
std::pair<double, int> brightness(gfx::Device& d) {
    gfx::FrontBufferCopy f;
    d.getFrontBuffer(f);
    double sum = 0;
    int most = 0;
    for (std::uint32_t px : f.pixels) {
        const int b = static_cast<int>(std::max({(px >> 16) & 0xFF, (px >> 8) & 0xFF, px & 0xFF}));
        sum += b;
        most = std::max(most, b);
    }
    return {f.pixels.empty() ? 0.0 : sum / static_cast<double>(f.pixels.size()), most};
}

// The fog's own rule in the scene: twenty banks every 100 scene units, then the update.
void runFog(effects::EffectSet& set, float sceneUnits) {
    float timer = 0;
    for (float t = 0; t < sceneUnits; t += 1.0f) {
        timer -= 1.0f;
        while (timer < 0) {
            timer += 100;
            for (int i = 0; i < 20; ++i) {
                set.fogSpawn();
            }
        }
        set.emitter(effects::Emitter::Fog).update(1.0f);
    }
}

void BM_FogAndSmokeFrameAgainstBareFrame(benchmark::State& state) {
    fixtures::OffscreenGl gl;
    if (!gl.open({.width = 1024, .height = 768})) {
        state.SkipWithError(("no headless OpenGL: " + gl.error).c_str());
        return;
    }
    render::applyBaseDeviceState(*gl.device);
    auto set = std::make_unique<effects::EffectSet>();
    math::srand(20261218);
    set->setUp(gl.pool);
    effects::EyeRing eyes;
    media::ResourceView archive;
    media::openMediaResource(archive, media::resource_id::kSceneArchive);
    effects::loadSceneTextures(*set, eyes, gl.textures, archive);
    const effects::Renderer r{*gl.device, gl.pool, gl.textures};

    auto frame = [&](const View& v, bool fog, bool smoke) {
        const auto start = std::chrono::steady_clock::now();
        gl.device->beginScene();
        gl.device->clear(gfx::ClearFlags::Target | gfx::ClearFlags::ZBuffer, 0xFF000000, 1.0f, 0);
        look(*gl.device, v);
        setAdditive(*gl.device);
        if (smoke) {
            set->drawSmoke(v.yaw, 0, r);
        }
        if (fog) {
            set->emitter(effects::Emitter::Fog).draw(v.yaw, 0, r);
        }
        gl.device->endScene();
        gl.device->present();
        glFinish();
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    };
    // The brightness the fog adds, set up and then after a minute of the scene's own spawning.
    for (int phase = 0; phase < 2; ++phase) {
        double meanOfViews = 0;
        int most = 0;
        for (const View& v : kViews) {
            frame(v, true, false);
            const auto [mean, top] = brightness(*gl.device);
            meanOfViews += mean / std::size(kViews);
            most = std::max(most, top);
            state.counters[std::string(phase == 0 ? "setup_" : "minute_") + v.name + "_mean"] = mean;
        }
        state.counters[phase == 0 ? "setup_fog_mean" : "minute_fog_mean"] = meanOfViews;
        state.counters[phase == 0 ? "setup_fog_max" : "minute_fog_max"] = most;
        state.counters[phase == 0 ? "setup_fog_live" : "minute_fog_live"] =
            set->emitter(effects::Emitter::Fog).liveCount();
        if (phase == 0) {
            runFog(*set, 600.0f);
        }
    }
    math::srand(20261218);
    set->setUp(gl.pool);
    const View& v = kViews[0];
    for (int i = 0; i < 5; ++i) {
        frame(v, true, true);
        frame(v, false, false);
    }
    std::vector<double> bare, effects;
    for (auto _ : state) {
        bare.push_back(frame(v, false, false));
        effects.push_back(frame(v, true, true));
    }
    const double b = median(bare);
    const double e = median(effects);
    state.counters["bare_ms"] = b;
    state.counters["fog_smoke_ms"] = e;
    state.counters["ratio"] = b > 0 ? e / b : 0;
}
BENCHMARK(BM_FogAndSmokeFrameAgainstBareFrame)->Iterations(60)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
