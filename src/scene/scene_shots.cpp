/*
 * Loads the camera tracks and the map in the order they depend on one another, then answers
 * questions about map objects by index. The answers come straight from the map's objects, so a
 * follower handed out or an active flag set here is the object's own state. An index for which the
 * map has no object gives a neutral answer, not an error.
 */
#include <string>
#include <vector>

#include "scene/emp_format.hpp"
#include "scene/evd_format.hpp"
#include "scene/night_scene.hpp"

namespace scene {

void NightScene::placeFollowers() {
    for (int i = 0; i < map.objectCount(); ++i) {
        MapObject& o = *map.object(i);
        if (o.placement.trackIndex != emp::kNoTrack) {
            placeFollower(tracks, o.follow, o.placement.trackIndex, o.placement.startSegment, false);
        }
    }
}

void NightScene::loadTracksAndMap() {
    std::vector<std::uint8_t> bytes;
    if (context_.extract(evd::kArchivePath, bytes)) {
        std::string error;
        if (!tracks.load(bytes, &error)) {
            context_.write("Camera tracks refused: " + error + ".");
        }
    }
    // Reached even when the tracks were missing or refused. The map gets its pointer to the set
    // before it loads, and the followers are placed only once its objects exist.
    tracks.placeAtSegment(0, 0);
    map.setTracks(&tracks);
    map.load(context_);
    // Every mesh read ahead has been taken; what was not (a map that read differently) goes.
    meshes_.stop();
    context_.meshes = nullptr;
    placeFollowers();
    shots.start();
}

bool NightScene::isMapShot(int object) const {
    const MapObject* o = map.object(object);
    return o != nullptr && o->placement.shotFlag;
}

// The pointer leads into the map object itself, so what a caller writes moves that object along
// its path.
TrackFollower* NightScene::mapFollower(int object) {
    MapObject* o = map.object(object);
    return o != nullptr && o->placement.trackIndex != emp::kNoTrack ? &o->follow : nullptr;
}

int NightScene::mapStartSegment(int object) const {
    const MapObject* o = map.object(object);
    return o != nullptr ? o->placement.startSegment : 0;
}

bool NightScene::mapShotActive(int object) const {
    const MapObject* o = map.object(object);
    return o != nullptr && o->active;
}

void NightScene::setMapShotActive(int object, bool active) {
    if (MapObject* o = map.object(object)) {
        o->active = active;
    }
}

}  // namespace scene
