// The environment's load at scene setup, in its three parts: the mesh through the archive reader
// into vertex and index buffers, its pictures, and its light maps (decoding, mip chain and upload
// on the OpenGL device offscreen), each with a fresh pool and texture manager.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "media/media_archive.hpp"
#include "model/model.hpp"
#include "model_stages.hpp"
#include "platform/gfx/gl/gl_driver.hpp"

namespace {

// An absent file gives an empty vector, which load() turns into a skipped benchmark.
std::vector<std::uint8_t> sceneArchive() {
    std::ifstream in(std::filesystem::path(GRAVEMOOR_BINARY_DIR) / "media" / "MediaData_453.rar",
                     std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

enum class Part { Mesh, Pictures, LightMaps };

void load(benchmark::State& state, Part part) {
    bench::GlStage gl;
    const std::vector<std::uint8_t> archive = sceneArchive();
    if (!gl.device || archive.empty()) {
        // When both are missing, the message about OpenGL is the one given.
        state.SkipWithError(gl.device ? "no shipped scene archive"
                                      : ("no headless OpenGL: " + gl.error).c_str());
        return;
    }
    for (auto _ : state) {
        // Declared before the model, so the model is destroyed first, while the pool it was loaded
        // with still exists.
        fixtures::DeviceResources fresh(gl);
        media::ResourceView view{archive.data(), static_cast<std::uint32_t>(archive.size()), 0};
        std::vector<std::uint8_t> bytes;
        std::uint32_t size = 0;
        // The other two parts need the mesh only for the names in its materials, so extracting and
        // loading it is kept off their clock.
        if (part != Part::Mesh) {
            state.PauseTiming();
        }
        media::mediaArchive().extract(bytes, size, "Meshes/env.EMD", view, nullptr);
        model::Model m;
        if (m.loadModel("Meshes/env.EMD", bytes, fresh.pool) != gfx::kOk) {
            state.SkipWithError("env.EMD does not load");
            break;
        }
        // The mesh part makes no textures, so it skips the release below. Its clock keeps running,
        // and destroying the model and the pool counts towards its time.
        if (part == Part::Mesh) {
            continue;
        }
        // Materials can share a picture or a light map; the set makes each name load once per
        // iteration.
        std::set<std::string> names;
        for (const model::ModelMaterial& mat : m.materials()) {
            names.insert(part == Part::Pictures ? mat.textureName : mat.lightmapName);
        }
        state.ResumeTiming();
        for (const std::string& name : names) {
            // The buffer is reused from one name to the next, so each texture has to be created
            // before the following extraction.
            media::mediaArchive().extract(bytes, size, "Texture\\" + name, view, nullptr);
            const render::TextureRef ref =
                fresh.textures.createFromMemory(bytes.data(), bytes.size(), name, "Texture\\", true);
            benchmark::DoNotOptimize(ref.index);
        }
        // Giving the textures back is not part of loading, so it happens off the clock, which is
        // started again for the next iteration.
        state.PauseTiming();
        fresh.textures.releaseAll();
        fresh.textures.detach();
        state.ResumeTiming();
    }
}

void BM_LoadEnvironmentMesh(benchmark::State& state) {
    load(state, Part::Mesh);
}
void BM_LoadEnvironmentPictures(benchmark::State& state) {
    load(state, Part::Pictures);
}
void BM_LoadEnvironmentLightMaps(benchmark::State& state) {
    load(state, Part::LightMaps);
}
// A fixed count of five keeps the run short, whatever a single load costs.
BENCHMARK(BM_LoadEnvironmentMesh)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_LoadEnvironmentPictures)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_LoadEnvironmentLightMaps)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
