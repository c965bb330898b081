#pragma once

// Small track files built in the tests, written with the same layout header as the shipped file.
#include <cstdint>
#include <optional>
#include <vector>

#include "math/vector.hpp"
#include "platform/byte_io.hpp"
#include "scene/camera_track_set.hpp"
#include "scene/evd_format.hpp"

namespace tracktest {

struct Point {
    Point(math::Vector3 where = {}, float pointSpeed = 1.0f) : at(where), speed(pointSpeed) {}
    math::Vector3 at;
    float speed = 1.0f;
    float pause = 0.0f;
    std::optional<math::Vector3> target;
};

struct Track {
    std::vector<Point> points;
    bool notAShot = false;
    std::uint32_t countHighBits = 0;  // written into the upper half of the point count
};

inline void writePoint(platform::ByteWriter& w, const Point& p) {
    w.f32(p.at.x);
    w.f32(p.at.y);
    w.f32(p.at.z);
    w.u8(p.target ? scene::evd::kFlagSet : 0);
    if (p.target) {
        w.f32(p.target->x);
        w.f32(p.target->y);
        w.f32(p.target->z);
    }
    w.f32(p.speed);
    w.f32(p.pause);
}

inline std::vector<std::uint8_t> writeTracks(const std::vector<Track>& tracks) {
    platform::ByteWriter w;
    w.i32(static_cast<std::int32_t>(tracks.size()));
    for (const Track& t : tracks) {
        w.u32(static_cast<std::uint32_t>(t.points.size()) | (t.countHighBits << 16));
        w.u8(0);
        w.u8(t.notAShot ? scene::evd::kFlagSet : 0);
        for (const Point& p : t.points) {
            writePoint(w, p);
        }
    }
    return w.bytes();
}

// A straight run from `from` to `to` in `segments` segments of equal length; evenly spaced
// control points make the curve move at a constant rate along its parameter.
inline Track straight(math::Vector3 from, math::Vector3 to, int segments, float speed = 1.0f) {
    Track t;
    const int n = segments * 3;
    for (int i = 0; i <= n; ++i) {
        const float f = static_cast<float>(i) / static_cast<float>(n);
        t.points.push_back(
            Point({from.x + (to.x - from.x) * f, from.y + (to.y - from.y) * f, from.z + (to.z - from.z) * f},
                  speed));
    }
    return t;
}

// A track that is only a path for map objects.
inline Track path(Track t) {
    t.notAShot = true;
    return t;
}

inline bool load(scene::CameraTrackSet& set, const std::vector<Track>& tracks) {
    return set.load(writeTracks(tracks));
}

}  // namespace tracktest
