/*
 * Turns sparse keys on named bones into poses at a given time and into evenly sampled tracks. A
 * request runs from keyed, which blends a bone's keys, through local, which adds the procedural
 * layers, to pose, which chains bones from parent to child in model space. The bake step calls
 * pose at each sample time and stores the result for every bone, keyed or not. Keys are held
 * sorted by time, and the blending relies on that order.
 */
#include "assets/models/motion.hpp"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <string>

namespace assets::models {

namespace {

using Channels = std::array<float, 7>;  // quaternion x, y, z, w, then shift x, y, z

Channels pack(const BonePose& p) {
    return {p.rotation.x, p.rotation.y, p.rotation.z, p.rotation.w, p.shift.x, p.shift.y, p.shift.z};
}

BonePose unpack(const Channels& v) {
    // Blending the four components separately leaves a quaternion off unit length, so it is
    // normalised on the way out.
    return {normalize(Quat{v[0], v[1], v[2], v[3]}), Vec3{v[4], v[5], v[6]}};
}

// The range excludes `to`: 0 to 4 covers the rotation and 4 to 7 the shift.
float dotRange(const Channels& a, const Channels& b, int from, int to) {
    float d = 0;
    for (int i = from; i < to; ++i) {
        d += a[i] * b[i];
    }
    return d;
}

}  // namespace

// Only a pointer to the skeleton is kept, so it must outlive the motion. The key and layer lists
// are sized here, so bones added to the skeleton later have no slot.
Motion::Motion(const Skeleton& skeleton, std::uint32_t durationMs, std::uint32_t keyIntervalMs)
    : skeleton_(&skeleton),
      duration_(durationMs),
      keyInterval_(keyIntervalMs),
      keys_(skeleton.size()),
      layers_(skeleton.size()) {
    // The zero test on the interval comes first, so the remainder is never taken with a zero
    // divisor.
    if (keyIntervalMs == 0 || durationMs == 0 || durationMs % keyIntervalMs == 0) {
        throw std::invalid_argument("motion: the duration " + std::to_string(durationMs) +
                                    " must be positive and no multiple of the interval " +
                                    std::to_string(keyIntervalMs));
    }
}

Motion& Motion::key(std::string_view bone, float timeMs, BonePose pose) {
    if (timeMs < 0 || timeMs > static_cast<float>(duration_)) {
        throw std::invalid_argument("motion: key outside the clip on " + std::string(bone));
    }
    auto& list = keys_[skeleton_->index(bone)];
    pose.rotation = normalize(pose.rotation);
    // Finds the first key at or after this time, which is either the one to replace or the place
    // to insert so that the list stays sorted.
    auto it = std::find_if(list.begin(), list.end(), [&](const Key& k) { return k.time >= timeMs; });
    if (it != list.end() && it->time == timeMs) {
        it->pose = pose;
    } else {
        list.insert(it, Key{timeMs, pose});
    }
    return *this;
}

Motion& Motion::turn(std::string_view bone, float timeMs, float pitchX, float yawY, float rollZ, Vec3 shift) {
    return key(bone, timeMs, BonePose{euler(pitchX, yawY, rollZ), shift});
}

Motion& Motion::hold(std::string_view bone, float fromMs, float toMs) {
    // Copies the blended pose, without layers, to a key at `toMs`. The bone stays still between
    // the two times only if `fromMs` is itself keyed and no key lies between them: equal
    // neighbours then get zero tangents.
    return key(bone, toMs, keyed(skeleton_->index(bone), fromMs));
}

Motion& Motion::layer(std::string_view bone, std::function<BonePose(float)> offset) {
    layers_[skeleton_->index(bone)].push_back(std::move(offset));
    return *this;
}

BonePose Motion::keyed(std::uint32_t bone, float t) const {
    BonePose result;
    const auto& keyed = keys_.at(bone);
    if (!keyed.empty()) {
        // The keys with the rest pose added at either end when the clip does not key it there.
        std::vector<Key> k;
        // As the duration is positive, these additions leave at least two keys, so a segment
        // always exists even for a bone with a single key.
        if (keyed.front().time > 0) {
            k.push_back({0, {}});
        }
        k.insert(k.end(), keyed.begin(), keyed.end());
        if (keyed.back().time < static_cast<float>(duration_)) {
            k.push_back({static_cast<float>(duration_), {}});
        }
        std::vector<Channels> v;
        for (const Key& key : k) {
            v.push_back(pack(key.pose));
            // Keep every quaternion on the side of its predecessor so the blend takes the short way.
            if (v.size() > 1 && dotRange(v[v.size() - 2], v.back(), 0, 4) < 0) {
                for (int i = 0; i < 4; ++i) {
                    v.back()[i] = -v.back()[i];
                }
            }
        }
        const float tc = std::clamp(t, 0.0f, static_cast<float>(duration_));
        std::size_t i = 0;
        // Stops at the last segment at the latest, so k[i + 1] stays valid. A time exactly on an
        // inner key starts the following segment.
        while (i + 2 < k.size() && k[i + 1].time <= tc) {
            ++i;
        }
        const float t0 = k[i].time, t1 = k[i + 1].time;
        const float span = std::max(t1 - t0, 1e-6f);
        const float s = std::clamp((tc - t0) / span, 0.0f, 1.0f);
        // Tangent at key j per unit time: zero at the ends and where the motion turns back or holds.
        auto tangent = [&](std::size_t j, int from, int to) {
            Channels m{};
            if (j == 0 || j + 1 >= k.size()) {
                return m;
            }
            Channels before{}, after{};
            for (int c = from; c < to; ++c) {
                before[c] = v[j][c] - v[j - 1][c];
                after[c] = v[j + 1][c] - v[j][c];
            }
            // A dot product that is not positive means the steps before and after oppose each
            // other or one is zero. Values 0, 10, 0 give -100 and the bone rests at the middle
            // key.
            if (dotRange(before, after, from, to) <= 1e-9f) {
                return m;
            }
            const float dt = std::max(k[j + 1].time - k[j - 1].time, 1e-6f);
            for (int c = from; c < to; ++c) {
                // The slope runs between the two neighbours. Values 0, 10, 30 at 0, 100 and 200 ms
                // give 30 / 200 = 0.15 per ms at the middle key.
                m[c] = (v[j + 1][c] - v[j - 1][c]) / dt;
            }
            return m;
        };
        // Rotation and shift get their tangents separately, so a shift that turns back does not
        // also stop a rotation that carries on.
        Channels m0 = tangent(i, 0, 4), m1 = tangent(i + 1, 0, 4);
        const Channels n0 = tangent(i, 4, 7), n1 = tangent(i + 1, 4, 7);
        for (int c = 4; c < 7; ++c) {
            m0[c] = n0[c];
            m1[c] = n1[c];
        }
        // Cubic Hermite weights: h00 and h01 blend the two key values, h10 and h11 the tangents.
        // With zero tangents this eases in and out, so s = 0.25 has covered only about 0.16 of the
        // way.
        const float h00 = 2 * s * s * s - 3 * s * s + 1, h10 = s * s * s - 2 * s * s + s;
        const float h01 = -2 * s * s * s + 3 * s * s, h11 = s * s * s - s * s;
        Channels out{};
        for (int c = 0; c < 7; ++c) {
            // Tangents are per millisecond while s runs from 0 to 1, so they are multiplied by the
            // segment's length.
            out[c] = h00 * v[i][c] + h10 * span * m0[c] + h01 * v[i + 1][c] + h11 * span * m1[c];
        }
        result = unpack(out);
    }
    return result;
}

BonePose Motion::local(std::uint32_t bone, float t) const {
    BonePose result = keyed(bone, t);
    for (const auto& f : layers_.at(bone)) {
        const BonePose extra = f(t);
        // Layers apply in the order they were added, each turning the result of those before it,
        // so swapping two can change the pose.
        result.rotation = normalize(result.rotation * extra.rotation);
        result.shift += extra.shift;
    }
    return result;
}

std::vector<Rigid> Motion::pose(float t) const {
    const auto& bones = skeleton_->bones();
    std::vector<Rigid> global(bones.size());
    for (std::uint32_t b = 0; b < bones.size(); ++b) {
        const BonePose p = local(b, t);
        const Bone& bone = bones[b];
        if (bone.parent < 0) {
            global[b] = Rigid{p.rotation, bone.head + p.shift};
        } else {
            const auto parent = static_cast<std::uint32_t>(bone.parent);
            if (parent >= b) {
                throw std::logic_error("motion: parents must come before their children");
            }
            // The head is taken relative to the parent's, as the parent's frame brings its own
            // position. With heads at y 100 and 130 the child's offset is 30.
            const Rigid localFrame{p.rotation, bone.head - bones[parent].head + p.shift};
            global[b] = localFrame * global[parent];
        }
    }
    return global;
}

std::vector<std::int32_t> Motion::sampleTimes() const {
    std::vector<std::int32_t> times;
    for (std::uint32_t t = 0; t <= duration_; t += keyInterval_) {
        times.push_back(static_cast<std::int32_t>(t));
    }
    // The loop cannot land on the duration, because the constructor rejects multiples. For 100 ms
    // at an interval of 30 the times are 0, 30, 60, 90 and 100.
    times.push_back(static_cast<std::int32_t>(duration_));
    return times;
}

EsaDocument Motion::bake() const {
    EsaDocument d;
    d.duration = duration_;
    d.keyInterval = keyInterval_;
    d.tracks.resize(skeleton_->size());
    for (std::int32_t t : sampleTimes()) {
        const std::vector<Rigid> frames = pose(static_cast<float>(t));
        for (std::size_t b = 0; b < frames.size(); ++b) {
            EsaTrack& track = d.tracks[b];
            Quat q = frames[b].rotation;
            if (!track.rotations.empty()) {
                const Quat prev = track.rotations.back().rotation;
                // q and -q are the same turn, so the sign is chosen to match the previous stored
                // key; a reader blending neighbouring keys then does not go the long way round.
                if (prev.x * q.x + prev.y * q.y + prev.z * q.z + prev.w * q.w < 0) {
                    q = {-q.x, -q.y, -q.z, -q.w};
                }
            }
            track.positions.push_back({t, frames[b].translation});
            track.rotations.push_back({t, q});
        }
    }
    return d;
}

}  // namespace assets::models
