/*
 * Drives one camera through a sequence of shots, which are either flights along a track or views
 * of a map object flying its own path. start() finds the first shot that can play, and frameStep()
 * then advances it until the track wraps or the map clears the object's active flag, which leads
 * to a cut. Track movement goes through the track set's single cursor, which the map objects'
 * followers are placed with too, so each follower's state is loaded and saved around its use. If
 * no entry can play, the sequencer holds until start() is called again.
 */
#include "scene/shot_sequencer.hpp"

#include <utility>
#include <vector>

#include "scene/track_geometry.hpp"

namespace scene {

int skeletonChoice(float r) {
    return static_cast<int>(r * 4.0f);
}

ShotSequencer::ShotSequencer(CameraTrackSet& tracks, ShotHost& host, std::function<float()> random)
    : tracks_(tracks), host_(host), random_(std::move(random)) {}

void ShotSequencer::start() {
    camera_ = SceneCamera{};
    if (onlyTrack_ >= 0) {
        holding_ = !tracks_.hasSegments(onlyTrack_);
    } else {
        buildPlaylist();
        holding_ = !seekPlayable();
    }
    if (!holding_) {
        begin(onlyTrack_ >= 0 ? ShotEntry{onlyTrack_, false} : playlist_.currentEntry());
    }
}

void ShotSequencer::frameStep(float step) {
    if (holding_) {
        return;
    }
    const ShotEntry e = onlyTrack_ >= 0 ? ShotEntry{onlyTrack_, false} : playlist_.currentEntry();
    if (!e.mapShot) {
        stepTrackShot(step);
    } else if (host_.mapShotActive(e.index)) {
        aimAtMapObject(e.index);
    } else {
        // The map has cleared the flag because the object's path wrapped, so this shot is over.
        cut();
    }
}

void ShotSequencer::stepTrackShot(float step) {
    const bool wrapped = followTrack(tracks_, camera_, step, kCameraTurnRate, tracks_.cursor().useTargets);
    if (wrapped) {
        cut();
        // The new shot's start, from where the cut left the cursor.
        saveCursor(tracks_, camera_);
    }
}

void ShotSequencer::buildPlaylist() {
    std::vector<int> mapShots;
    for (int o = 0; o < host_.mapObjectCount(); ++o) {
        if (host_.isMapShot(o)) {
            mapShots.push_back(o);
        }
    }
    playlist_.build(tracks_, mapShots, random_);
}

// begin() relies on this check: it dereferences the map follower without testing it, and uses a
// start segment that has to lie within the object's track.
bool ShotSequencer::playable(const ShotEntry& e) {
    if (!e.mapShot) {
        return tracks_.hasSegments(e.index);
    }
    const TrackFollower* f = host_.mapFollower(e.index);
    if (f == nullptr || !tracks_.hasSegments(f->track)) {
        return false;
    }
    const int start = host_.mapStartSegment(e.index);
    return start >= 0 && start < tracks_.track(f->track)->segmentCount;
}

// Moves on, without a cut, past entries that name no track with a segment. Every rebuild holds
// the same entries, so two lists' worth of tries find a playable one if there is any.
bool ShotSequencer::seekPlayable() {
    for (int tries = 0; tries < 2 * ShotPlaylist::kCapacity + 1; ++tries) {
        if (playable(playlist_.currentEntry())) {
            return true;
        }
        // A rebuild puts the playlist back at entry 0, so the search carries on through a freshly
        // shuffled list.
        if (playlist_.next()) {
            buildPlaylist();
        }
    }
    return false;
}

void ShotSequencer::begin(const ShotEntry& e) {
    if (!e.mapShot) {
        placeFollower(tracks_, camera_, e.index, 0, tracks_.cursor().useTargets);
        return;
    }
    TrackFollower& f = *host_.mapFollower(e.index);
    // The object is put back at its start segment before its flag is set, so the shot shows its
    // path from there. Targets are off for the object itself; only the camera uses them.
    placeFollower(tracks_, f, f.track, host_.mapStartSegment(e.index), false);
    host_.setMapShotActive(e.index, true);
}

void ShotSequencer::cut() {
    // The snapshot has to come first, while the camera still has the pose of the shot being left;
    // begin() overwrites it for a track shot.
    host_.renderTransitionSnapshot();
    // In single-track mode the short circuit leaves the playlist untouched.
    const bool ranOut = onlyTrack_ < 0 && playlist_.next();
    // This draw comes before the shuffle's draws on the same generator, so moving it would change
    // the order of shots for a given random sequence.
    host_.setSkeletonChoice(skeletonChoice(random_()));
    if (onlyTrack_ >= 0) {
        begin({onlyTrack_, false});
        return;
    }
    if (ranOut) {
        buildPlaylist();
    }
    holding_ = !seekPlayable();
    if (!holding_) {
        begin(playlist_.currentEntry());
    }
}

// A map shot's camera stands at the look target of the segment the object flies and watches it.
void ShotSequencer::aimAtMapObject(int object) {
    const TrackFollower* f = host_.mapFollower(object);
    const CameraTrack* t = f != nullptr ? tracks_.track(f->track) : nullptr;
    if (t == nullptr || f->segment < 0 || f->segment >= t->segmentCount) {
        return;
    }
    // Segment s starts at point s x kPointsPerSegment, so the look target is taken from the
    // segment's first point. A point without a target lends its own position instead.
    const TrackPoint& p = t->points[static_cast<std::size_t>(f->segment) * evd::kPointsPerSegment];
    camera_.eye = p.hasTarget ? p.target : p.position;
    math::Vector3 d = math::subtract(f->eye, camera_.eye);
    // When no direction can be formed, the camera keeps its previous pitch and yaw.
    if (normalise(d)) {
        camera_.pitch = elevation(d);
        camera_.yaw = heading(d, camera_.yaw);
    }
}

}  // namespace scene
