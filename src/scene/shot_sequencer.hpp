#pragma once

#include <functional>

#include "scene/camera_track_set.hpp"
#include "scene/scene_camera.hpp"
#include "scene/shot_host.hpp"
#include "scene/shot_playlist.hpp"

namespace scene {

// Skeleton choice that shows none; it comes up only when the generator returns its maximum.
inline constexpr int kNoSkeleton = 4;
// trunc(r x 4) for r in [0, 1]: one of the four skeletons, or kNoSkeleton.
int skeletonChoice(float r);

// Runs the camera from shot to shot: moves it along the current shot's track each frame and, when
// a shot ends, cuts to the next one of the shuffled playlist.
class ShotSequencer {
  public:
    // `random` returns a float in [0, 1]; the scene's shared generator.
    ShotSequencer(CameraTrackSet& tracks, ShotHost& host, std::function<float()> random);

    // Plays only `track`, over and over, with a real cut at each wrap (a developer's way of
    // looking at one shot). Call before start().
    void playOnlyTrack(int track) { onlyTrack_ = track; }

    // The last step of scene setup, after the map's followers are placed: builds the playlist and
    // starts its first playable shot without a cut. When nothing can play the camera holds.
    void start();

    // The frame's camera step: advances the shot and cuts to the next when it is over.
    void frameStep(float step);

    const SceneCamera& camera() const { return camera_; }
    const ShotPlaylist& playlist() const { return playlist_; }
    // No shot can play: the camera stays where it is and never cuts.
    bool holding() const { return holding_; }

  private:
    void buildPlaylist();
    bool playable(const ShotEntry& e);
    bool seekPlayable();
    void begin(const ShotEntry& e);
    void cut();
    void stepTrackShot(float step);
    void aimAtMapObject(int object);

    CameraTrackSet& tracks_;
    ShotHost& host_;
    std::function<float()> random_;
    ShotPlaylist playlist_;
    SceneCamera camera_;
    int onlyTrack_ = -1;
    bool holding_ = false;
};

}  // namespace scene
