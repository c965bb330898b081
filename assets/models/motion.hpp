#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "assets/models/authoring_math.hpp"
#include "assets/models/esa_document.hpp"
#include "assets/models/skeleton.hpp"

namespace assets::models {

// A bone's offset from its rest pose: a turn about its head in its parent's frame and a shift.
struct BonePose {
    Quat rotation;
    Vec3 shift;
};

// A keyframed motion of one skeleton, in milliseconds. Every keyed bone starts and ends in its
// rest pose unless keyed at 0 or at the duration, so clips loop and chain by default. Between keys
// a bone flows through (Catmull-Rom) where the motion keeps its direction and comes to rest where
// it turns back or holds, which reads as weight and intent rather than as a drifting spline.
class Motion {
  public:
    // Throws when the interval is 0 or divides the duration: the keys are sampled at 0, interval,
    // 2 x interval, ... and at the duration itself, floor(duration / interval) + 2 of them, and the
    // last two must not stand at one time.
    Motion(const Skeleton& skeleton, std::uint32_t durationMs, std::uint32_t keyIntervalMs);

    // Keys a bone at `timeMs`; a later key at the same time replaces an earlier one.
    Motion& key(std::string_view bone, float timeMs, BonePose pose);
    // The same with Euler angles in degrees (about x, then y, then z) and an optional shift.
    Motion& turn(std::string_view bone, float timeMs, float pitchX, float yawY, float rollZ, Vec3 shift = {});
    // Keeps a bone's pose from `fromMs` to `toMs` exactly as it is keyed at `fromMs`.
    Motion& hold(std::string_view bone, float fromMs, float toMs);
    // A procedural layer (breathing, tremble) on top of the keys; it should return the rest pose
    // at 0 and at the duration to keep the clip a loop.
    Motion& layer(std::string_view bone, std::function<BonePose(float timeMs)> offset);

    BonePose local(std::uint32_t bone, float timeMs) const;
    // Each bone's frame in model space at `timeMs` (rest frames when nothing is keyed).
    std::vector<Rigid> pose(float timeMs) const;
    // The motion file: per bone, position and rotation keys at the sample times.
    EsaDocument bake() const;

    std::uint32_t duration() const { return duration_; }
    std::uint32_t keyInterval() const { return keyInterval_; }
    // The sample times of bake(): 0, interval, ..., and the duration.
    std::vector<std::int32_t> sampleTimes() const;

  private:
    BonePose keyed(std::uint32_t bone, float timeMs) const;

    struct Key {
        float time;
        BonePose pose;
    };
    const Skeleton* skeleton_;
    std::uint32_t duration_;
    std::uint32_t keyInterval_;
    std::vector<std::vector<Key>> keys_;  // per bone, sorted by time
    std::vector<std::vector<std::function<BonePose(float)>>> layers_;
};

}  // namespace assets::models
