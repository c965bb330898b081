/*
 * Turns the compile-time tables into the two scene files, the camera tracks and the map.
 * sceneDataFiles is the way in: it builds each structure in memory and passes it to its writer.
 * Objects refer to slots and tracks by index, so both builders keep the order of their tables.
 */
#include "assets/scene_data/scene_data_files.hpp"

#include <string>

#include "assets/scene_data/map_table.hpp"
#include "assets/scene_data/track_points.hpp"

namespace assets::scene_data {
namespace {

// Turns a flyer's resting -z to +x, the heading its follower turn starts from.
constexpr std::array<float, 16> kFaceAlongPath{0, 0, 1, 0, 0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 0, 1};

std::array<float, 3> triple(Point p) {
    return {p.x, p.y, p.z};
}

scene::emp::Object mapObject(const ObjectDefinition& d) {
    scene::emp::Object o;
    o.size = d.size;
    o.modelSlot = d.slot;
    o.kind = static_cast<std::int32_t>(d.kind);
    o.trackIndex = d.track;
    o.startSegment = d.startSegment;
    o.pathOffset = triple(d.pathOffset);
    o.animationStart = d.animationStart;
    o.followMode = scene::emp::kFollowXyz;
    o.maxViewDistance = scene::emp::kNoViewLimit;
    // This test has to come before the lookup below, since kStatic is -1 and would become a huge
    // index when cast.
    if (d.track == kStatic) {
        o.position = triple(d.position);
    } else {
        // Never used for drawing a follower; its first key says where it starts.
        o.position = triple(kTracks[static_cast<std::size_t>(d.track)].keys[0].at);
        o.rotation = kFaceAlongPath;
    }
    return o;
}

}  // namespace

std::vector<TrackRecord> buildTracks() {
    std::vector<TrackRecord> tracks;
    for (const TrackDefinition& t : kTracks) {
        TrackRecord r;
        r.header.loop = t.use == TrackUse::Loop;
        // Flight paths and loops both get this flag; a Shot gets neither flag.
        r.header.notAShot = t.use != TrackUse::Shot;
        r.points = trackPoints(t);
        r.header.pointCount = static_cast<std::uint32_t>(r.points.size());
        tracks.push_back(std::move(r));
    }
    return tracks;
}

scene::emp::Map buildMap() {
    scene::emp::Map map;
    for (const SlotDefinition& s : kSlots) {
        // Slots go out in table order because slotIndex has already fixed each object's modelSlot
        // as a position in kSlots.
        map.slots.push_back({std::string(s.meshFile), std::string(s.animationFile), s.alphaReference});
    }
    for (const ObjectDefinition& d : kObjects) {
        map.objects.push_back(mapObject(d));
    }
    return map;
}

std::vector<DataFile> sceneDataFiles() {
    return {{scene::evd::kArchivePath, writeEvd(buildTracks())},
            {"Data/Map.emp", scene::emp::writeEmp(buildMap())}};
}

}  // namespace assets::scene_data
