/*
 * Builds a track's control points in two passes over a copy of its keys. The first pass finds one
 * direction of travel per key from the keys around it; the second emits key, leaving handle and
 * arriving handle for each stretch, then the last key alone. Both stretches that meet at a key use
 * the same direction, which is what keeps its two handles in one line.
 */
#include "assets/scene_data/track_points.hpp"

#include <cmath>
#include <cstddef>

namespace assets::scene_data {
namespace {

Point minus(Point a, Point b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}

float length(Point a) {
    return std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z);
}

Point along(Point from, Point direction, float distance) {
    const float n = length(direction);
    // Neighbours can coincide: in a loop of two keys A and B, the keys before and after A are both
    // B. The handle then sits on the key itself instead of dividing by zero.
    if (n == 0.0f) {
        return from;
    }
    const float s = distance / n;
    return {from.x + direction.x * s, from.y + direction.y * s, from.z + direction.z * s};
}

scene::evd::PointRecord record(Point p, const Key& k, bool withTarget) {
    scene::evd::PointRecord r;
    r.x = p.x;
    r.y = p.y;
    r.z = p.z;
    r.speed = k.speed;
    // Handles skip this block and keep the record's default pause and target.
    if (withTarget) {
        r.pause = k.pause;
        r.hasTarget = k.hasLook;
        r.tx = k.look.x;
        r.ty = k.look.y;
        r.tz = k.look.z;
    }
    return r;
}

}  // namespace

std::vector<scene::evd::PointRecord> trackPoints(const TrackDefinition& track) {
    const bool loop = track.use == TrackUse::Loop;
    std::vector<Key> keys(track.keys.begin(), track.keys.begin() + track.keyCount);
    // The repeated key counts towards the size: 49 loop keys become 50, giving 3 * 49 + 1 = 148
    // points.
    if (loop) {
        keys.push_back(keys.front());
    }
    const std::size_t n = keys.size();
    // The direction the path takes through each key.
    std::vector<Point> tangent(n);
    for (std::size_t i = 0; i < n; ++i) {
        const bool first = i == 0;
        const bool last = i + 1 == n;
        Point before = keys[first ? 0 : i - 1].at;
        Point after = keys[last ? i : i + 1].at;
        // The first and last entries are the same point, so both take the direction from the last
        // distinct key to the second one. Otherwise the loop would bend sharply at its seam.
        if (loop && (first || last)) {
            before = keys[n - 2].at;
            after = keys[1].at;
        }
        tangent[i] = minus(after, before);
    }
    std::vector<scene::evd::PointRecord> points;
    points.reserve(3 * (n - 1) + 1);
    for (std::size_t i = 0; i + 1 < n; ++i) {
        const Point a = keys[i].at;
        const Point b = keys[i + 1].at;
        const float third = length(minus(b, a)) / 3.0f;
        points.push_back(record(a, keys[i], true));
        points.push_back(record(along(a, tangent[i], third), keys[i], false));
        // The negative distance steps back from b against its direction. The handle still belongs
        // to the stretch that starts at a, hence keys[i].
        points.push_back(record(along(b, tangent[i + 1], -third), keys[i], false));
    }
    points.push_back(record(keys.back().at, keys.back(), true));
    return points;
}

}  // namespace assets::scene_data
