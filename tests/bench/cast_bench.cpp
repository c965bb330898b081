// The cast's cost per frame and at start: skinning every animated creature as the scene has them
// (nine bats sharing one model, three skulls, two ghosts, the pumpkin, the crow), and loading
// every creature's mesh, clips and texture from the scene archive.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

#include "assets/models/creatures.hpp"
#include "media/media_archive.hpp"
#include "model/model.hpp"
#include "model_stages.hpp"
#include "rar_packer.hpp"

namespace {

using bench::GlStage;
using bench::RecordingStage;

using assets::models::ModelFile;

struct Slot {
    const char* mesh;
    std::vector<const char*> clips;
    int draws;  // times it is skinned a frame at different times (the flock shares one model)
};

// clang-format off
const Slot kAnimated[] = {
    {"Meshes/bat.EMD", {"Meshes/bat.ESA"}, 9},
    {"Meshes/skull.EMD", {"Meshes/skull1.ESA"}, 1},
    {"Meshes/skull.EMD", {"Meshes/skull2.ESA"}, 1},
    {"Meshes/skull.EMD", {"Meshes/skull3.ESA"}, 1},
    {"Meshes/ghost1.EMD", {"Meshes/Ghost1.ESA"}, 1},
    {"Meshes/ghost2.EMD", {"Meshes/Ghost2.ESA"}, 1},
    {"Meshes/Pumkin.emd", {"Meshes/Pumkin1.esa", "Meshes/Pumkin2.esa", "Meshes/Pumkin3.esa", "Meshes/Pumkin4.esa"}, 1},
    {"Meshes/Crow.emd", {"Meshes/Crow1.esa", "Meshes/Crow2.esa", "Meshes/Crow3_1.esa", "Meshes/Crow3_2.esa", "Meshes/Crow4.esa", "Meshes/Crow5.esa"}, 1},
};
const char* const kStatic[] = {"Meshes/witch.EMD", "Meshes/Skel1.emd", "Meshes/Skel2.emd", "Meshes/Skel3.emd", "Meshes/Skel4.emd"};
// clang-format on

const std::vector<ModelFile>& creatures() {
    static const std::vector<ModelFile> files = assets::models::allCreatureFiles();
    return files;
}

// The shipped archive 453 when the build has made it with the cast in it, else the creatures'
// files packed the same way.
std::vector<std::uint8_t> sceneArchive() {
    std::ifstream in(std::filesystem::path(GRAVEMOOR_BINARY_DIR) / "media" / "MediaData_453.rar",
                     std::ios::binary);
    std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (!bytes.empty()) {
        media::ResourceView view{bytes.data(), static_cast<std::uint32_t>(bytes.size()), 0};
        std::vector<std::uint8_t> probe;
        std::uint32_t size = 0;
        if (media::mediaArchive().extract(probe, size, "Meshes/Pumkin.emd", view, nullptr) == 1) {
            return bytes;
        }
    }
    std::vector<packer::PackEntry> entries = {{"Meshes", true, {}}, {"Texture", true, {}}};
    for (const ModelFile& f : creatures()) {
        std::string name = f.path;
        std::replace(name.begin(), name.end(), '/', '\\');
        entries.push_back({name, false, f.bytes});
    }
    return packer::packArchive(entries, packer::PackOptions{});
}

bool extract(const std::vector<std::uint8_t>& archive, const std::string& path,
             std::vector<std::uint8_t>& out) {
    media::ResourceView view{archive.data(), static_cast<std::uint32_t>(archive.size()), 0};
    std::uint32_t size = 0;
    return media::mediaArchive().extract(out, size, path, view, nullptr) == 1;
}

void BM_SkinCastFrame(benchmark::State& state) {
    RecordingStage stage;
    const std::vector<std::uint8_t> archive = sceneArchive();
    std::vector<std::unique_ptr<model::Model>> models;
    std::vector<std::uint8_t> bytes;
    double vertices = 0;
    for (const Slot& s : kAnimated) {
        auto m = std::make_unique<model::Model>();
        if (!extract(archive, s.mesh, bytes) || m->loadModel(s.mesh, bytes, stage.pool) != gfx::kOk ||
            !extract(archive, s.clips[0], bytes) || m->loadAnimation(s.clips[0], bytes) != gfx::kOk) {
            state.SkipWithError((std::string("cannot load ") + s.mesh).c_str());
            return;
        }
        for (const model::MeshObject& o : m->objects()) {
            vertices += static_cast<double>(o.drawVertexCount) * s.draws;
        }
        models.push_back(std::move(m));
    }
    float t = 0;
    for (auto _ : state) {
        t += 16.7f;
        for (std::size_t i = 0; i < models.size(); ++i) {
            for (int d = 0; d < kAnimated[i].draws; ++d) {
                models[i]->setAnimationTime(t + 37.0f * static_cast<float>(d));
                models[i]->skin();
            }
        }
    }
    state.counters["drawing_vertices_per_frame"] = vertices;
}
BENCHMARK(BM_SkinCastFrame)->Unit(benchmark::kMicrosecond);

// Every creature's mesh, clips and texture through the archive reader onto the OpenGL device
// offscreen, as scene setup and the map load them (the skull once per slot).
void BM_LoadCastFromArchive(benchmark::State& state) {
    GlStage gl;
    if (!gl.device) {
        state.SkipWithError(("no headless OpenGL: " + gl.error).c_str());
        return;
    }
    const std::vector<std::uint8_t> archive = sceneArchive();
    std::vector<Slot> all(std::begin(kAnimated), std::end(kAnimated));
    for (const char* mesh : kStatic) {
        all.push_back({mesh, {}, 1});
    }
    for (auto _ : state) {
        fixtures::DeviceResources fresh(gl);
        media::ResourceView view{archive.data(), static_cast<std::uint32_t>(archive.size()), 0};
        std::vector<std::uint8_t> bytes;
        for (const Slot& s : all) {
            model::Model m;
            extract(archive, s.mesh, bytes);
            m.loadModel(s.mesh, bytes, fresh.pool);
            m.loadModelTextures(fresh.textures, view);
            for (const char* clip : s.clips) {
                extract(archive, clip, bytes);
                m.loadAnimation(clip, bytes);
            }
        }
        fresh.textures.releaseAll();
        fresh.textures.detach();
    }
    // What the cast takes in the archive.
    double packed = 0, unpacked = 0;
    for (const media::ArchiveEntryInfo& e : media::listEntries(
             media::ResourceView{archive.data(), static_cast<std::uint32_t>(archive.size()), 0})) {
        for (const ModelFile& f : creatures()) {
            if (media::entryNameMatches(e.name, f.path)) {
                packed += e.packedSize;
                unpacked += e.unpackedSize;
            }
        }
    }
    state.counters["packed_bytes"] = packed;
    state.counters["unpacked_bytes"] = unpacked;
}
BENCHMARK(BM_LoadCastFromArchive)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
