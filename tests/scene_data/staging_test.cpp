#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>

#include "scene_data_fixture.hpp"
#include "shot_view.hpp"

// How the flyers are staged in the shots. The flyers keep their own clocks, so a shot may begin at
// any point of each flyer's lap: every figure here is averaged over lap phases drawn uniformly and
// independently for each flyer. The nine bats of the flock fly as one.
namespace {

using namespace scene_data_test;
using math::Vector3;

constexpr int kPhases = 48;                    // lap phases sampled per flyer
constexpr int kSample = 4;                     // shot frames between samples: every 100 ms
constexpr float kHalfHeightTan = 0.40402622f;  // tan 22 degrees: half the picture's height
constexpr float kLeastShare = 0.03f, kMostShare = 0.70f;

struct Flyer {
    std::string name;
    int track = -1;
    float height = 0.0f;
    float nearest = 0.0f, farthest = 0.0f;  // the band from the cameras they keep to
    std::vector<Vector3> offsets;           // one per object on the track
};

// The map's followers grouped by the track they fly.
std::vector<Flyer> flyers() {
    std::map<int, Flyer> byTrack;
    for (const scene::emp::Object& o : sceneData().map.objects) {
        if (o.trackIndex < 0)
            continue;
        Flyer& f = byTrack[o.trackIndex];
        f.track = o.trackIndex;
        f.height = o.size;
        f.offsets.push_back({o.pathOffset[0], o.pathOffset[1], o.pathOffset[2]});
    }
    std::vector<Flyer> all;
    for (auto& [track, f] : byTrack) {
        // Witches ride the far sky, ghosts drift in the middle distance, bats and skulls come near.
        f.name = track <= 1 ? "witch" : track <= 3 ? "ghost" : track == 4 ? "bats" : "skull";
        f.nearest = track <= 1 ? 1200.0f : track <= 3 ? 450.0f : 150.0f;
        f.farthest = track <= 1 ? 4000.0f : track <= 3 ? 850.0f : track == 4 ? 550.0f : 600.0f;
        f.name += " (track " + std::to_string(track) + ")";
        all.push_back(f);
    }
    return all;
}

enum class Seen { Not, Whole, TooClose };

float planeDistance(const math::Plane& p, const Vector3& v) {
    return (p.a * v.x + p.b * v.y + p.c * v.z + p.d) / std::sqrt(p.a * p.a + p.b * p.b + p.c * p.c);
}

// How a frame sees a flyer whose objects stand at `at`: its box is the cube of its height round
// each object, all of them together for a flock. Whole when the box lies inside the side planes
// and in front of the near plane at any distance (the far pass shows it) at 3 to 70% of the
// picture's height; too close over 70% of it, or with the eye nearer its centre than its height.
Seen seen(const Frame& f, const math::Frustum& view, const std::vector<Vector3>& at, const Flyer& flyer) {
    const float height = flyer.height;
    Vector3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
    for (const Vector3& p : at) {
        lo = {std::min(lo.x, p.x - height / 2), std::min(lo.y, p.y - height / 2),
              std::min(lo.z, p.z - height / 2)};
        hi = {std::max(hi.x, p.x + height / 2), std::max(hi.y, p.y + height / 2),
              std::max(hi.z, p.z + height / 2)};
    }
    const Vector3 centre = math::scale(math::add(lo, hi), 0.5f);
    const float size = std::max({hi.x - lo.x, hi.y - lo.y, hi.z - lo.z});
    const float depth = math::dot(math::subtract(centre, f.eye), forward(f.yaw, f.pitch));
    const bool inFront = planeDistance(view.planes[5], centre) > size;
    const float share = inFront ? (hi.y - lo.y) / (2.0f * depth * kHalfHeightTan) : 0.0f;
    const float distance = math::length(math::subtract(centre, f.eye));
    bool inside = true;
    for (int i = 0; i < 8 && inside; ++i) {
        const Vector3 c{(i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z};
        for (int plane : {0, 1, 2, 3, 5}) {
            inside = inside && planeDistance(view.planes[plane], c) >= 0.0f;
        }
    }
    if (distance < height || (inside && share > kMostShare)) {
        return Seen::TooClose;
    }
    // A box that fills the picture round the eye is too close even when no corner is in view.
    if (!inside && inFront && share > kMostShare && pointInView(withoutFarPlane(view), centre)) {
        return Seen::TooClose;
    }
    return inside && share >= kLeastShare && distance <= flyer.farthest ? Seen::Whole : Seen::Not;
}

// For one shot and one flyer: what each sampled frame sees of it, for each lap phase.
std::vector<std::vector<Seen>> stage(int shot, const Flyer& flyer) {
    const SceneData& d = sceneData();
    const std::vector<Frame>& lap = d.walks[static_cast<std::size_t>(flyer.track)];
    const std::vector<Frame>& frames = d.walks[static_cast<std::size_t>(shot)];
    std::vector<std::vector<Seen>> out(kPhases);
    std::vector<Vector3> at(flyer.offsets.size());
    for (int phase = 0; phase < kPhases; ++phase) {
        const std::size_t start = lap.size() * static_cast<std::size_t>(phase) / kPhases;
        for (std::size_t i = 0; i < frames.size(); i += kSample) {
            const Vector3& p = lap[(start + i) % lap.size()].eye;
            for (std::size_t k = 0; k < at.size(); ++k) {
                at[k] = math::subtract(p, flyer.offsets[k]);
            }
            out[static_cast<std::size_t>(phase)].push_back(
                seen(frames[i], frameFrustum(frames[i]), at, flyer));
        }
    }
    return out;
}

float share(const std::vector<std::vector<Seen>>& s, Seen what) {
    int n = 0, all = 0;
    for (const auto& phase : s) {
        for (Seen x : phase) {
            n += x == what ? 1 : 0;
            ++all;
        }
    }
    return all == 0 ? 0.0f : static_cast<float>(n) / static_cast<float>(all);
}

// The share of lap phases for which the flyer is seen whole for two seconds on end.
float wholeForTwoSeconds(const std::vector<std::vector<Seen>>& s) {
    int phases = 0;
    for (const auto& phase : s) {
        int run = 0, longest = 0;
        for (Seen x : phase) {
            run = x == Seen::Whole ? run + 1 : 0;
            longest = std::max(longest, run);
        }
        phases += longest >= 20 ? 1 : 0;  // samples every 100 ms
    }
    return static_cast<float>(phases) / static_cast<float>(s.size());
}

// Each kind keeps its distance from every camera that has it in view, wherever it is on its lap:
// the witches out in the far sky, the ghosts in the middle distance, bats and skulls off the lens.
TEST(Staging, EveryFlyerKeepsItsDistanceFromTheCameras) {
    const SceneData& d = sceneData();
    ASSERT_TRUE(d.tracksLoaded);
    for (const Flyer& f : flyers()) {
        float nearest = 1e9f;
        int where = -1;
        for (int t = kFirstShot; t < kTrackCount; ++t) {
            for (std::size_t i = 0; i < d.walks[t].size(); i += kSample) {
                const math::Frustum view = withoutFarPlane(frameFrustum(d.walks[t][i]));
                for (const Frame& p : d.walks[static_cast<std::size_t>(f.track)]) {
                    for (const Vector3& offset : f.offsets) {
                        const Vector3 at = math::subtract(p.eye, offset);
                        const float r = math::length(math::subtract(at, d.walks[t][i].eye));
                        if (r < nearest && pointInView(view, at)) {
                            nearest = r;
                            where = t;
                        }
                    }
                }
            }
        }
        std::printf("[flyer] %-16s comes within %5.0f of the camera of shot %d\n", f.name.c_str(), nearest,
                    where);
        EXPECT_GE(nearest, f.nearest) << f.name << " in shot " << where;
    }
}

TEST(Staging, FlyersAreSeenWholeAndNeverParkOnTheLens) {
    const SceneData& d = sceneData();
    ASSERT_TRUE(d.tracksLoaded);
    const std::vector<Flyer> all = flyers();
    ASSERT_EQ(all.size(), 8u);
    int witchShots = 0;
    bool witchInMoonShot = false;
    for (int t = kFirstShot; t < kTrackCount; ++t) {
        std::vector<float> noneWhole;  // per sampled frame: the chance no flyer is seen whole
        float witchSeen = 0.0f;        // the chance either witch is seen whole for two seconds
        float witchMissed = 1.0f;
        std::string line;
        for (const Flyer& f : all) {
            const auto s = stage(t, f);
            const float close = share(s, Seen::TooClose);
            EXPECT_LE(close, 0.01f) << f.name << " is too close in " << close * 100 << "% of shot " << t;
            if (noneWhole.empty()) {
                noneWhole.assign(s[0].size(), 1.0f);
            }
            for (std::size_t i = 0; i < noneWhole.size(); ++i) {
                int whole = 0;
                for (const auto& phase : s) {
                    whole += phase[i] == Seen::Whole ? 1 : 0;
                }
                noneWhole[i] *= 1.0f - static_cast<float>(whole) / kPhases;
            }
            if (f.track <= 1) {
                witchMissed *= 1.0f - wholeForTwoSeconds(s);
            }
            char part[96];
            std::snprintf(part, sizeof part, " %s %.0f/%.0f%%", f.name.substr(0, 5).c_str(),
                          share(s, Seen::Whole) * 100, close * 100);
            line += part;
        }
        witchSeen = 1.0f - witchMissed;
        float anyWhole = 0.0f;
        for (float none : noneWhole) {
            anyWhole += 1.0f - none;
        }
        anyWhole /= static_cast<float>(std::max<std::size_t>(1, noneWhole.size()));
        std::printf("[shot %2d] a flyer whole %3.0f%%, a witch whole 2 s %3.0f%% | whole/too close:%s\n", t,
                    anyWhole * 100, witchSeen * 100, line.c_str());
        if (std::find(std::begin(kBestShots), std::end(kBestShots), t) != std::end(kBestShots)) {
            EXPECT_GE(anyWhole, 0.3f) << "shot " << t << " too seldom sees a flyer whole";
        }
        if (witchSeen >= 0.5f) {
            ++witchShots;
            witchInMoonShot = witchInMoonShot || t == 12;
        }
    }
    EXPECT_GE(witchShots, 3) << "too few shots see a witch whole for two seconds";
    EXPECT_TRUE(witchInMoonShot) << "the moon shot does not see a witch whole for two seconds";
}

}  // namespace
