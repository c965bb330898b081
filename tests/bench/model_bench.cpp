// The crow's cost: skinning it (and a 20 000-vertex mesh with four weights per vertex) on the
// processor, and loading its mesh, six motions and texture from the scene archive.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "assets/models/crow/crow.hpp"
#include "assets/models/emd_export.hpp"
#include "assets/models/esa_document.hpp"
#include "assets/models/primitives.hpp"
#include "media/media_archive.hpp"
#include "model/model.hpp"
#include "model_stages.hpp"
#include "rar_packer.hpp"

namespace {

using bench::GlStage;
using bench::RecordingStage;

using namespace assets::models;

// BM_SkinCrow plays just the first of these, while loadCrow extracts and loads all six in this
// order. The forward slashes matter to crowFile, which compares whole paths.
const char* const kClips[] = {"Meshes/Crow1.esa",   "Meshes/Crow2.esa", "Meshes/Crow3_1.esa",
                              "Meshes/Crow3_2.esa", "Meshes/Crow4.esa", "Meshes/Crow5.esa"};

// The files are made on the first call and kept for the rest of the process, so later calls cost
// nothing and the references that crowFile hands out stay valid.
const std::vector<ModelFile>& crow() {
    static const std::vector<ModelFile> files = crowFiles();
    return files;
}

// The comparison is exact, slashes and case included, so callers pass a path that crowFiles() is
// known to make.
const ModelFile& crowFile(const std::string& path) {
    return *std::find_if(crow().begin(), crow().end(), [&](const ModelFile& f) { return f.path == path; });
}

// A strip of 200 x 100 positions, each weighted among four of eight bones along it, with one
// normal and one coordinate pair: 20 000 drawing vertices.
std::vector<std::uint8_t> heavyMesh() {
    Skeleton rig;
    // The bones form one chain: b0 has no parent and each later bone hangs on the one before it.
    // Bone b starts at x = -100 + 25b, and its second point is where the next one starts; bone 3
    // runs from -25 to 0.
    for (int b = 0; b < 8; ++b) {
        rig.add("b" + std::to_string(b), b == 0 ? "" : "b" + std::to_string(b - 1),
                {-100.0f + 25.0f * b, 0, 0}, {-75.0f + 25.0f * b, 0, 0}, 10);
    }
    Mesh m = heightField({200, 100}, 199, 99, [](float x, float z) { return 0.01f * x * z; });
    for (std::size_t v = 0; v < m.positions.size(); ++v) {
        // The first of four consecutive bones is picked by x, and the clamp to 4 keeps b + 3
        // within the eight bones. At x = -60 the quotient is 1.6, giving bones 1 to 4; at x = 30
        // it is 5.2, which is clamped to 4 and gives bones 4 to 7. The four weights add up to 1.
        const int b = std::clamp(static_cast<int>((m.positions[v].x + 100.0f) / 25.0f), 0, 4);
        m.weights[v] = {{static_cast<std::uint32_t>(b), 0.4f},
                        {static_cast<std::uint32_t>(b + 1), 0.3f},
                        {static_cast<std::uint32_t>(b + 2), 0.2f},
                        {static_cast<std::uint32_t>(b + 3), 0.1f}};
    }
    return writeEmd(exportDocument({EmdMaterial{}}, &rig, {{"Sheet", &m, 1}}));
}

// One track is made for each bone of heavyMesh. The tracks carry no bone name here, so they are
// pushed in the order in which the bones were added. Each holds eleven keys, from 0 to 1000 in
// steps of 100, and a twelfth at the end.
std::vector<std::uint8_t> heavyMotion() {
    EsaDocument d;
    d.duration = 1050;
    d.keyInterval = 100;
    for (int b = 0; b < 8; ++b) {
        EsaTrack t;
        for (std::int32_t time = 0; time <= 1000; time += 100) {
            t.positions.push_back({time, {-100.0f + 25.0f * b, 0.01f * time, 0}});
            t.rotations.push_back({time, axisAngle({0, 0, 1}, 0.02f * time)});
        }
        // The duration of 1050 is no multiple of the key interval, so the loop can't reach it and
        // the last key is written by hand. It continues the same straight lines: 0.01 * 1050 =
        // 10.5 and 0.02 * 1050 = 21.
        t.positions.push_back({1050, {-100.0f + 25.0f * b, 10.5f, 0}});
        t.rotations.push_back({1050, axisAngle({0, 0, 1}, 21)});
        d.tracks.push_back(t);
    }
    return writeEsa(d);
}

// The time moves on before each skinning, so every iteration asks for a new pose instead of
// repeating the last one. It is never wrapped here: the sheet's motion, 1050 long, is passed at
// iteration 63, where t is about 1052.
void skinLoop(benchmark::State& state, model::Model& m) {
    float t = 0;
    for (auto _ : state) {
        t = t + 16.7f;
        m.setAnimationTime(t);
        m.skin();
    }
    std::size_t vertices = 0;
    for (const model::MeshObject& o : m.objects()) {
        vertices += o.drawVertexCount;
    }
    state.counters["drawing_vertices"] = static_cast<double>(vertices);
    // An iteration-invariant rate is multiplied by the iteration count and divided by the measured
    // time, so the count for a single pass is what belongs here. With 20 000 vertices, 1000
    // iterations in 0.5 s give 40 million per second.
    state.counters["vertices_per_s"] =
        benchmark::Counter(static_cast<double>(vertices), benchmark::Counter::kIsIterationInvariantRate);
}

void BM_SkinCrow(benchmark::State& state) {
    // Declared ahead of the model so that the model is destroyed first, while the pool it was
    // loaded with still exists.
    RecordingStage stage;
    model::Model m;
    m.loadModel("Meshes/Crow.emd", crowFile("Meshes/Crow.emd").bytes, stage.pool);
    m.loadAnimation(kClips[0], crowFile(kClips[0]).bytes);
    skinLoop(state, m);
}
BENCHMARK(BM_SkinCrow)->Unit(benchmark::kMicrosecond);

void BM_SkinTwentyThousandVertices(benchmark::State& state) {
    RecordingStage stage;
    model::Model m;
    m.loadModel("sheet.emd", heavyMesh(), stage.pool);
    m.loadAnimation("sheet.esa", heavyMotion());
    skinLoop(state, m);
}
BENCHMARK(BM_SkinTwentyThousandVertices)->Unit(benchmark::kMicrosecond);

// The shipped archive 453 when the build has made it and it holds the crow, else the crow's
// files packed the same way.
std::vector<std::uint8_t> sceneArchive() {
    const std::filesystem::path shipped =
        std::filesystem::path(GRAVEMOOR_BINARY_DIR) / "media" / "MediaData_453.rar";
    // A missing file needs no test of its own: the stream yields no bytes, the vector stays empty
    // and the packing below takes over.
    std::ifstream in(shipped, std::ios::binary);
    std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (!bytes.empty()) {
        media::ResourceView view{bytes.data(), static_cast<std::uint32_t>(bytes.size()), 0};
        std::vector<std::uint8_t> probe;
        std::uint32_t size = 0;
        // The probe extracts the crow's mesh for real, and a result of 1 counts as found. An
        // archive without it is passed over for the packed one.
        if (media::mediaArchive().extract(probe, size, "Meshes/Crow.emd", view, nullptr) == 1) {
            return bytes;
        }
    }
    // The two folders go in first as entries without bytes, then the files under them. Their names
    // are stored with backslashes although loadCrow asks with forward slashes, so the lookup has
    // to treat the two alike.
    std::vector<packer::PackEntry> entries = {{"Meshes", true, {}}, {"Texture", true, {}}};
    for (const ModelFile& f : crow()) {
        std::string name = f.path;
        std::replace(name.begin(), name.end(), '/', '\\');
        entries.push_back({name, false, f.bytes});
    }
    return packer::packArchive(entries, packer::PackOptions{});
}

// The values are bits, tested one by one in loadCrow; kAll is 1 | 2.
enum Part { kMeshAndClips = 1, kTexture = 2, kAll = 3 };

// The crow through the archive reader onto the OpenGL device offscreen (for the texture:
// decoding, mip chain, compression and upload) with a fresh pool and manager each time.
void loadCrow(benchmark::State& state, int parts) {
    GlStage gl;
    if (!gl.device) {
        state.SkipWithError(("no headless OpenGL: " + gl.error).c_str());
        return;
    }
    // Reading or packing the archive happens once, ahead of the loop, and stays out of the timing.
    const std::vector<std::uint8_t> archive = sceneArchive();
    for (auto _ : state) {
        fixtures::DeviceResources fresh(gl);
        media::ResourceView view{archive.data(), static_cast<std::uint32_t>(archive.size()), 0};
        model::Model m;
        std::vector<std::uint8_t> bytes;
        std::uint32_t size = 0;
        // This extraction is on the clock whichever parts are asked for. A texture-only run leaves
        // out just the building of the model, which it still needs because the textures are loaded
        // through the model.
        media::mediaArchive().extract(bytes, size, "Meshes/Crow.emd", view, nullptr);
        if ((parts & kMeshAndClips) != 0) {
            m.loadModel("Meshes/Crow.emd", bytes, fresh.pool);
            for (const char* clip : kClips) {
                media::mediaArchive().extract(bytes, size, clip, view, nullptr);
                m.loadAnimation(clip, bytes);
            }
        } else {
            state.PauseTiming();
            m.loadModel("Meshes/Crow.emd", bytes, fresh.pool);
            state.ResumeTiming();
        }
        if ((parts & kTexture) != 0) {
            m.loadModelTextures(fresh.textures, view);
            // A negative index marks a texture that did not load. Without this test a failed load
            // would be reported as a very fast one.
            if (m.materials().empty() || m.materials()[0].texture.index < 0) {
                state.SkipWithError("the crow's texture did not load");
                break;
            }
        }
        fresh.textures.releaseAll();
        fresh.textures.detach();
    }
}

void BM_LoadCrowFromArchive(benchmark::State& state) {
    loadCrow(state, kAll);
}
void BM_LoadCrowMeshAndClips(benchmark::State& state) {
    loadCrow(state, kMeshAndClips);
}
void BM_LoadCrowTexture(benchmark::State& state) {
    loadCrow(state, kTexture);
}
BENCHMARK(BM_LoadCrowFromArchive)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadCrowMeshAndClips)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadCrowTexture)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
