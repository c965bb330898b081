#pragma once

#include <array>
#include <initializer_list>
#include <string_view>

#include "world/named_places.hpp"

// A track as it is written down: the points a follower passes through, each with its speed, an
// optional pause and an optional look target for the stretch that starts there. The Bezier
// handles between them are derived when the track is built (track_points.hpp).
namespace assets::scene_data {

using ::world::at;
using ::world::Point;
namespace mark = ::world::mark;

enum class TrackUse {
    FlightPath,  // a flyer's open path; it jumps from the end back to the start, far out of sight
    Loop,        // a flyer's closed loop; the builder joins the last key back to the first
    Shot,        // a camera shot
};

// 3n + 1 points of at most 150 leave room for 50 keys on an open track and 49 on a loop.
inline constexpr int kMaxKeys = 50;

struct Key {
    Point at{};
    float speed = 1.0f;  // world units per scene step (100 ms) when passing here
    float pause = 0.0f;  // scene steps to wait here before moving on
    bool hasLook = false;
    Point look{};  // where the camera looks on the way from here to the next key

    constexpr Key lookAt(Point target) const {
        Key k = *this;
        k.hasLook = true;
        k.look = target;
        return k;
    }
    constexpr Key wait(float steps) const {
        Key k = *this;
        k.pause = steps;
        return k;
    }
};

constexpr Key key(Point p, float speed) {
    Key k;
    k.at = p;
    k.speed = speed;
    return k;
}

struct TrackDefinition {
    std::string_view name;
    TrackUse use = TrackUse::Shot;
    std::string_view purpose;
    int keyCount = 0;
    std::array<Key, kMaxKeys> keys{};
};

constexpr TrackDefinition track(std::string_view name, TrackUse use, std::string_view purpose,
                                std::initializer_list<Key> keys) {
    TrackDefinition t;
    t.name = name;
    t.use = use;
    t.purpose = purpose;
    const int limit = use == TrackUse::Loop ? kMaxKeys - 1 : kMaxKeys;
    if (keys.size() < 2 || static_cast<int>(keys.size()) > limit) {
        throw "a track needs 2 to 50 keys (49 on a loop)";  // stops the build
    }
    for (const Key& k : keys) {
        t.keys[static_cast<std::size_t>(t.keyCount++)] = k;
    }
    return t;
}

// A stretch of a camera shot: the eye moves in a straight line to `to` while the point it looks at
// moves in a straight line to `look`, through `keys` evenly spaced keys (the last at `to`), the
// speed easing from the previous stretch's to this one's. `pause` waits at `to`. Many close keys
// keep the view's turn gentle: the camera eases toward each key's look point in turn.
struct Glide {
    Point to{};
    Point look{};
    float speed = 1.0f;
    int keys = 1;
    float pause = 0.0f;
};

constexpr Point lerp(Point a, Point b, float f) {
    return {a.x + (b.x - a.x) * f, a.y + (b.y - a.y) * f, a.z + (b.z - a.z) * f};
}

// A camera shot from where it starts, looking at `look`, and its stretches.
constexpr TrackDefinition shotTrack(std::string_view name, std::string_view purpose, Point from, Point look,
                                    float speed, float pause, std::initializer_list<Glide> glides) {
    TrackDefinition t;
    t.name = name;
    t.use = TrackUse::Shot;
    t.purpose = purpose;
    t.keys[0] = key(from, speed).lookAt(look).wait(pause);
    t.keyCount = 1;
    Key previous = t.keys[0];
    for (const Glide& g : glides) {
        if (g.keys < 1 || t.keyCount + g.keys > kMaxKeys) {
            throw "a shot needs 2 to 50 keys";  // stops the build
        }
        for (int i = 1; i <= g.keys; ++i) {
            const float f = static_cast<float>(i) / static_cast<float>(g.keys);
            Key k = key(lerp(previous.at, g.to, f), previous.speed + (g.speed - previous.speed) * f)
                        .lookAt(lerp(previous.look, g.look, f));
            k.pause = i == g.keys ? g.pause : 0.0f;
            t.keys[static_cast<std::size_t>(t.keyCount++)] = k;
        }
        previous = t.keys[static_cast<std::size_t>(t.keyCount - 1)];
    }
    if (t.keyCount < 2) {
        throw "a shot needs 2 to 50 keys";
    }
    return t;
}

}  // namespace assets::scene_data
