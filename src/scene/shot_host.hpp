#pragma once

#include "scene/track_follower.hpp"

namespace scene {

// What the shot sequencing needs from the rest of the scene, so that it runs without a device.
// The map members describe the map objects for map shots; a scene without map shots can leave
// them as they are.
class ShotHost {
  public:
    virtual ~ShotHost() = default;

    // Renders the view being left into the transition snapshot and starts the cross-fade.
    virtual void renderTransitionSnapshot() = 0;
    // Which skeleton the new shot shows: 0 to 3, or kNoSkeleton.
    virtual void setSkeletonChoice(int choice) = 0;

    virtual int mapObjectCount() const { return 0; }
    // The object carries the shot flag: it is a shot of its own.
    virtual bool isMapShot(int /*object*/) const { return false; }
    // The object's saved cursor state (its track, segment, distance, orientation, pause and path
    // position), or nullptr for an object that does not exist or follows no track.
    virtual TrackFollower* mapFollower(int /*object*/) { return nullptr; }
    virtual int mapStartSegment(int /*object*/) const { return 0; }
    // Set while the object's map shot plays; the map clears it when the object's path wraps.
    virtual bool mapShotActive(int /*object*/) const { return false; }
    virtual void setMapShotActive(int /*object*/, bool /*active*/) {}
};

}  // namespace scene
