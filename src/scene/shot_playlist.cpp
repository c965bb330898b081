/*
 * Fills a fixed array with the shots to play, shuffles it and steps through it with a cursor. A
 * build puts the cursor at 0; once next() returns true the owner has to build again, because the
 * lookups then give a default entry. The last entry of the old list is read before the array is
 * overwritten, so that the new list can avoid opening with it.
 */
#include "scene/shot_playlist.hpp"

#include <utility>

namespace scene {

namespace {

// trunc(r x n), kept inside a table of n entries.
int pick(float r, int n) {
    // r may be exactly 1: with n = 40 that gives 40, one past the end, and the next line returns
    // 39.
    const int k = static_cast<int>(r * static_cast<float>(n));
    return k >= n ? n - 1 : k;
}

}  // namespace

void ShotPlaylist::build(const CameraTrackSet& tracks, std::span<const int> mapShots,
                         const std::function<float()>& random) {
    const bool hadList = built_ && length_ > 0;
    const ShotEntry lastPlayed = hadList ? entries_[static_cast<std::size_t>(length_ - 1)] : ShotEntry{};
    length_ = 0;
    for (int t = 0; t < tracks.trackCount(); ++t) {
        if (!tracks.track(t)->notAShot) {
            append({t, false});
        }
    }
    for (int r = 0; r < kFavouriteRepeats; ++r) {
        for (int t : kFavouriteTracks) {
            append({t, false});
        }
    }
    for (int o : mapShots) {
        append({o, true});
    }
    shuffle(random);
    if (hadList && length_ > 0 && entries_[0] == lastPlayed) {
        std::swap(entries_[0], entries_[static_cast<std::size_t>(length_ - 1)]);
    }
    current_ = 0;
    built_ = true;
}

void ShotPlaylist::append(ShotEntry e) {
    // Entries beyond the capacity are dropped, and since map shots are appended last, they are the
    // first to go.
    if (length_ < kCapacity) {
        entries_[static_cast<std::size_t>(length_++)] = e;
    }
}

void ShotPlaylist::shuffle(const std::function<float()>& random) {
    // For r in [0, 1] this makes 25 to 125 swaps.
    const int swaps = static_cast<int>(random() * 100.0f + 25.0f);
    for (int i = 0; i < swaps && length_ > 0; ++i) {
        const int a = pick(random(), length_);
        const int b = pick(random(), length_);
        std::swap(entries_[static_cast<std::size_t>(a)], entries_[static_cast<std::size_t>(b)]);
    }
}

ShotEntry ShotPlaylist::entry(int i) const {
    if (i < 0 || i >= length_) {
        return {};
    }
    return entries_[static_cast<std::size_t>(i)];
}

ShotEntry ShotPlaylist::currentEntry() const {
    return entry(current_);
}

bool ShotPlaylist::next() {
    ++current_;
    return current_ >= length_;
}

}  // namespace scene
