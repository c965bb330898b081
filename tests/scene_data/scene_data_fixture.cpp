/*
 * Builds the scene data the tests share, once per run. The files are generated in memory, the
 * track bytes go through the real loader, and each track is then walked into frames. After that
 * the staged meshes are placed in two triangle fields, one for the environment and one for the
 * models. The ground and distance queries at the end use only the environment field and have an
 * answer ready when its mesh is missing.
 */
#include "scene_data_fixture.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "assets/scene_data/scene_data_files.hpp"
#include "world/world_layout.hpp"

namespace scene_data_test {
namespace {

const std::filesystem::path kStage = std::filesystem::path(GRAVEMOOR_MEDIA_DIR) / "stage453";

math::Vector3 v(world::Point p) {
    return {p.x, p.y, p.z};
}

void addAll(TriangleField& field, const std::vector<Triangle>& triangles) {
    for (const Triangle& t : triangles) {
        field.add(t);
    }
}

// A model's mesh where it is built, otherwise a box of about its size.
void addModel(SceneData& d, const std::string& mesh, world::Point centre, float height, float yaw,
              math::Vector3 standInHalf) {
    const std::vector<Triangle> placed =
        placedMesh(stagedFile(kStage, "Meshes/" + mesh), v(centre), height, yaw);
    // No triangles is taken to mean the mesh is not built, and the name is kept for the notice
    // printed at the end of the build.
    if (placed.empty()) {
        d.standIns.push_back(mesh);
        addAll(d.models, boxTriangles(v(centre), standInHalf));
    } else {
        addAll(d.models, placed);
    }
}

// The environment gets no box when its mesh is missing: its field stays empty, which the queries
// below test for.
void loadWorld(SceneData& d) {
    addAll(d.environment, placedMesh(stagedFile(kStage, "Meshes/env.EMD"), v(world::kEnvironmentCentre),
                                     world::kEnvironmentHeight));
    addModel(d, "Crow.emd", world::kCrowCentre, world::kCrowHeight, 0.0f, {30, 50, 40});
    addModel(d, "Pumkin.emd", world::kPumpkinCentre, world::kPumpkinHeight, 0.95f, {210, 205, 210});
    // The witch's box is stretched to its height by two clear slivers; the rider sits at its
    // centre, much smaller.
    const std::vector<Triangle> witch =
        placedMesh(stagedFile(kStage, "Meshes/witch.EMD"), {0, 0, 0}, world::kWitchHeight);
    // Without a mesh the drop is guessed as a quarter of her height; with one it starts at zero
    // and grows to the lowest rider vertex.
    d.witchRiderDrop = witch.empty() ? world::kWitchHeight * 0.25f : 0.0f;
    if (witch.empty()) {
        d.standIns.push_back("witch.EMD");
    }
    for (const Triangle& t : witch) {
        for (const Vector3& p : {t.a, t.b, t.c}) {
            // The slivers reach half the height from the centre, so this cut leaves them out: at a
            // height of 100, vertices between -45 and 45 count and those at 50 do not.
            if (std::fabs(p.y) < world::kWitchHeight * 0.45f) {
                d.witchRiderDrop = std::max(d.witchRiderDrop, -p.y);
            }
        }
    }
    for (int i = 0; i < 4; ++i) {
        addModel(d, "Skel" + std::to_string(i + 1) + ".emd", world::kSkeletonCentres[i],
                 world::kSkeletonHeights[i], 0.0f, {35, world::kSkeletonHeights[i] * 0.5f, 35});
    }
}

std::unique_ptr<SceneData> build() {
    auto d = std::make_unique<SceneData>();
    // Whatever is not the track file lands in emp, so the list is expected to hold just one other
    // file.
    for (const assets::scene_data::DataFile& f : assets::scene_data::sceneDataFiles()) {
        (f.path == "Data/Cam_Tracks.evd" ? d->evd : d->emp) = f.bytes;
    }
    d->map = assets::scene_data::buildMap();
    d->tracksLoaded = d->tracks->load(d->evd, &d->trackError);
    // Walks are pushed in track order, so a walk's index is its track number. If loading fails
    // there are none, which is why tests assert tracksLoaded before indexing them.
    for (int t = 0; d->tracksLoaded && t < d->tracks->trackCount(); ++t) {
        d->walks.push_back(t >= kFirstShot ? walkShot(*d->tracks, t) : walkPath(*d->tracks, t));
    }
    loadWorld(*d);
    if (d->environment.empty()) {
        std::printf("[scene data] no environment mesh yet: checking against the planned ground\n");
    }
    for (const std::string& name : d->standIns) {
        std::printf("[scene data] %s not built yet: checked as a box\n", name.c_str());
    }
    return d;
}

}  // namespace

// Nothing is returned when the mesh exists but has no surface below p, as beyond its edge. The
// planned ground has no edge and counts as facing up everywhere.
std::optional<SceneData::Ground> SceneData::groundBelow(const math::Vector3& p) const {
    if (environment.empty()) {
        return Ground{plannedGround(p.x, p.z), true};
    }
    const auto hit = environment.below(p);
    if (!hit) {
        return std::nullopt;
    }
    return Ground{hit->y, hit->facesUp};
}

float SceneData::environmentDistance(const math::Vector3& p, float limit) const {
    return environment.empty() ? limit : environment.distance(p, limit);
}

// The first call does the building and later calls return the same object, which is const because
// all tests read it.
const SceneData& sceneData() {
    static const std::unique_ptr<SceneData> data = build();
    return *data;
}

}  // namespace scene_data_test
