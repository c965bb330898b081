#pragma once

#include <array>
#include <functional>
#include <span>

#include "scene/camera_track_set.hpp"

namespace scene {

struct ShotEntry {
    int index = 0;         // a track, or a map object for a map shot
    bool mapShot = false;  // the camera watches a map object fly its path
    bool operator==(const ShotEntry&) const = default;
};

// The shuffled order of the shots; rebuilt whenever it has been played through.
class ShotPlaylist {
  public:
    static constexpr int kCapacity = 100;
    // Played more often than the others: appended three times more on every build.
    static constexpr std::array<int, 4> kFavouriteTracks = {8, 14, 15, 16};
    static constexpr int kFavouriteRepeats = 3;

    // Every track that is a shot, the favourites again, then every map object in `mapShots`;
    // shuffled with `random` (a float in [0, 1]). The first entry never repeats the last entry of
    // the list it replaces (unless the new last entry does too). The current shot is 0.
    void build(const CameraTrackSet& tracks, std::span<const int> mapShots,
               const std::function<float()>& random);

    int length() const { return length_; }
    int current() const { return current_; }
    // The entry being played; a default entry when the list is empty.
    ShotEntry currentEntry() const;
    ShotEntry entry(int i) const;
    // Moves to the next entry; true when the list has run out and must be rebuilt.
    bool next();

  private:
    void append(ShotEntry e);
    void shuffle(const std::function<float()>& random);

    std::array<ShotEntry, kCapacity> entries_{};
    int length_ = 0;
    int current_ = 0;
    bool built_ = false;
};

}  // namespace scene
