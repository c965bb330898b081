#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <utility>

#include "assets/village/sky_pictures.hpp"
#include "scene_data_fixture.hpp"
#include "shot_view.hpp"
#include "world/world_layout.hpp"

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
    int startSegment = 0;
    bool witch = false;
    // Where the flyer is when the scene starts (a frame of its lap), and the lap its phase is
    // drawn over: the witches share one clock, since they fly laps of one length from the same
    // start, so they are always the same way apart; every other flyer has a clock of its own.
    std::size_t startFrame = 0, clockFrames = 1;
};

// The first frame of a flyer's lap on the segment it starts on.
std::size_t frameOfSegment(const std::vector<Frame>& lap, int segment) {
    for (std::size_t i = 0; i < lap.size(); ++i) {
        if (lap[i].segment == segment) {
            return i;
        }
    }
    return 0;
}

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
        f.startSegment = o.startSegment;
    }
    const SceneData& d = sceneData();
    std::vector<Flyer> all;
    for (auto& [track, f] : byTrack) {
        const std::vector<Frame>& lap = d.walks[static_cast<std::size_t>(track)];
        f.witch = track <= 1;
        f.startFrame = frameOfSegment(lap, f.startSegment);
        f.clockFrames = f.witch ? d.walks[0].size() : lap.size();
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

Vector3 unitOf(const Vector3& v) {
    return math::scale(v, 1.0f / math::length(v));
}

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
        const std::size_t start =
            (flyer.startFrame + flyer.clockFrames * static_cast<std::size_t>(phase) / kPhases) % lap.size();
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

// Whether a lap phase sees the flyer whole for two seconds on end.
bool wholeForTwoSeconds(const std::vector<Seen>& phase) {
    int run = 0, longest = 0;
    for (Seen x : phase) {
        run = x == Seen::Whole ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    return longest >= 20;  // samples every 100 ms
}

// The crossings the shots are made for: in most playings of the shot, one of these flyers is
// seen whole for two seconds on end. Tracks: 0, 1 witches; 2, 3 ghosts; 4 bats; 5 to 7 skulls.
struct Crossing {
    int shot;
    const char* what;
    std::array<int, 5> tracks;
};
constexpr Crossing kCrossings[] = {
    {8, "a ghost crosses the middle distance", {3, -1, -1, -1, -1}},
    {12, "a witch crosses the moon far away", {0, 1, -1, -1, -1}},
    {14, "bats cross behind the crow", {4, -1, -1, -1, -1}},
    {15, "a skull or a ghost crosses the lane ahead", {5, 6, 7, 2, 3}},
    {16, "bats cross", {4, -1, -1, -1, -1}},
    {16, "a far witch crosses", {0, 1, -1, -1, -1}},
    {18, "a flaming skull crosses near", {5, 6, 7, -1, -1}},
};

TEST(Staging, FlyersAreSeenWholeAndNeverParkOnTheLens) {
    const SceneData& d = sceneData();
    ASSERT_TRUE(d.tracksLoaded);
    const std::vector<Flyer> all = flyers();
    ASSERT_EQ(all.size(), 8u);
    int witchShots = 0;
    bool witchInMoonShot = false;
    for (int t = kFirstShot; t < kTrackCount; ++t) {
        std::vector<float> noneWhole;  // per sampled frame: the chance no flyer is seen whole
        // The witches share their clock: per lap phase and frame, whether either is seen whole,
        // and per lap phase, whether either is seen whole for two seconds.
        std::vector<std::vector<bool>> witchWhole;
        int witchRuns = 0;
        std::vector<bool> witchRun(kPhases, false);
        std::array<float, 8> seenTwoSeconds{};  // by track: the chance a playing sees it whole 2 s
        std::string line;
        for (const Flyer& f : all) {
            const auto s = stage(t, f);
            const float close = share(s, Seen::TooClose);
            EXPECT_LE(close, 0.01f) << f.name << " is too close in " << close * 100 << "% of shot " << t;
            if (noneWhole.empty()) {
                noneWhole.assign(s[0].size(), 1.0f);
                witchWhole.assign(kPhases, std::vector<bool>(s[0].size(), false));
            }
            for (std::size_t i = 0; i < noneWhole.size(); ++i) {
                int whole = 0;
                for (std::size_t p = 0; p < s.size(); ++p) {
                    const bool w = s[p][i] == Seen::Whole;
                    whole += w ? 1 : 0;
                    if (f.witch && w) {
                        witchWhole[p][i] = true;
                    }
                }
                if (!f.witch) {
                    noneWhole[i] *= 1.0f - static_cast<float>(whole) / kPhases;
                }
            }
            int runs = 0;
            for (std::size_t p = 0; p < s.size(); ++p) {
                const bool run = wholeForTwoSeconds(s[p]);
                runs += run ? 1 : 0;
                if (f.witch) {
                    witchRun[p] = witchRun[p] || run;
                }
            }
            seenTwoSeconds[static_cast<std::size_t>(f.track)] = static_cast<float>(runs) / kPhases;
            char part[96];
            std::snprintf(part, sizeof part, " %s %.0f/%.0f/%.0f%%", f.name.substr(0, 5).c_str(),
                          share(s, Seen::Whole) * 100, close * 100, seenTwoSeconds[f.track] * 100);
            line += part;
        }
        for (std::size_t i = 0; i < noneWhole.size(); ++i) {
            int whole = 0;
            for (const auto& phase : witchWhole) {
                whole += phase[i] ? 1 : 0;
            }
            noneWhole[i] *= 1.0f - static_cast<float>(whole) / kPhases;
        }
        for (bool run : witchRun) {
            witchRuns += run ? 1 : 0;
        }
        const float witchSeen = static_cast<float>(witchRuns) / kPhases;
        seenTwoSeconds[0] = seenTwoSeconds[1] = witchSeen;
        for (const Crossing& c : kCrossings) {
            if (c.shot != t)
                continue;
            // Flyers on their own clocks are independent; the two witches count as one.
            float missed = 1.0f;
            bool witch = false;
            for (const int track : c.tracks) {
                if (track < 0 || (track <= 1 && witch))
                    continue;
                witch = witch || track <= 1;
                missed *= 1.0f - seenTwoSeconds[static_cast<std::size_t>(track)];
            }
            std::printf("[shot %2d] %s: in %.0f%% of its playings\n", t, c.what, (1.0f - missed) * 100);
            EXPECT_GE(1.0f - missed, 0.5f) << "shot " << t << ": " << c.what << " in too few playings";
        }
        float anyWhole = 0.0f;
        for (float none : noneWhole) {
            anyWhole += 1.0f - none;
        }
        anyWhole /= static_cast<float>(std::max<std::size_t>(1, noneWhole.size()));
        std::printf("[shot %2d] a flyer whole %3.0f%%, a witch whole 2 s %3.0f%% | whole/too close/2 s:%s\n",
                    t, anyWhole * 100, witchSeen * 100, line.c_str());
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

// Where a point shows in a frame's picture, in half heights from its middle (x to the right).
std::optional<std::pair<float, float>> onPicture(const Frame& f, const Vector3& p) {
    const Vector3 d = math::subtract(p, f.eye);
    const Vector3 ahead = forward(f.yaw, f.pitch);
    const Vector3 right = unitOf(math::cross({0, 1, 0}, ahead));
    const Vector3 up = math::cross(ahead, right);
    const float depth = math::dot(d, ahead);
    if (depth <= 1.0f) {
        return std::nullopt;
    }
    return std::make_pair(math::dot(d, right) / (depth * kHalfHeightTan),
                          math::dot(d, up) / (depth * kHalfHeightTan));
}

// A ghost drifts across a picture; it does not hang in one place of it. The longest time, over
// lap phases, that a ghost is seen whole in the middle distance while it keeps within a quarter
// of the picture's height of where it was.
float longestHover(int shot, const Flyer& ghost) {
    const SceneData& d = sceneData();
    const std::vector<Frame>& lap = d.walks[static_cast<std::size_t>(ghost.track)];
    const std::vector<Frame>& frames = d.walks[static_cast<std::size_t>(shot)];
    float longest = 0.0f;
    for (int phase = 0; phase < kPhases; ++phase) {
        const std::size_t start =
            (ghost.startFrame + ghost.clockFrames * static_cast<std::size_t>(phase) / kPhases) % lap.size();
        std::vector<std::optional<std::pair<float, float>>> at;
        for (std::size_t i = 0; i < frames.size(); i += kSample) {
            const Vector3 p = lap[(start + i) % lap.size()].eye;
            const bool whole = seen(frames[i], frameFrustum(frames[i]), {p}, ghost) == Seen::Whole;
            at.push_back(whole ? onPicture(frames[i], p) : std::nullopt);
        }
        std::size_t from = 0;
        for (std::size_t k = 0; k < at.size(); ++k) {
            if (!at[k]) {
                from = k + 1;
                continue;
            }
            const auto near = [&](std::size_t j) {
                return std::fabs(at[j]->first - at[k]->first) <= 0.5f &&
                       std::fabs(at[j]->second - at[k]->second) <= 0.5f;
            };
            for (std::size_t j = k; j-- > from;) {
                if (!near(j)) {
                    from = j + 1;
                    break;
                }
            }
            longest = std::max(longest, static_cast<float>(k - from + 1) * kSample * kFrameStep / 10.0f);
        }
    }
    return longest;
}

TEST(Staging, GhostsDriftAcrossThePictureRatherThanHang) {
    const SceneData& d = sceneData();
    ASSERT_TRUE(d.tracksLoaded);
    for (const Flyer& f : flyers()) {
        if (f.track != 2 && f.track != 3)
            continue;
        float worst = 0.0f;
        int where = -1;
        for (int t = kFirstShot; t < kTrackCount; ++t) {
            const float hover = longestHover(t, f);
            if (hover > worst) {
                worst = hover;
                where = t;
            }
        }
        std::printf("[ghost] %s keeps to one place of a picture for at most %.1f s (shot %d)\n",
                    f.name.c_str(), worst, where);
        EXPECT_LE(worst, 6.0f) << f.name << " hangs in one place of shot " << where;
    }
}

// Runs of true in a lap's frames: how many, and the longest in frames.
struct Runs {
    int count = 0;
    std::size_t longest = 0;
};
Runs runsOf(const std::vector<bool>& lap) {
    Runs r;
    std::size_t run = 0;
    for (std::size_t i = 0; i < lap.size(); ++i) {
        run = lap[i] ? run + 1 : 0;
        r.count += run == 1 ? 1 : 0;
        r.longest = std::max(r.longest, run);
    }
    return r;
}

// Where the painted moon stands: against the moonlight.
Vector3 moonDirection() {
    const world::Point l = world::kMoonlightDirection;
    return unitOf(Vector3{-l.x, -l.y, -l.z});
}

// Both witches fly laps of 40 to 60 s, half a lap apart: each passes the painted moon of the moon
// shot once a lap and crosses the roof shot's view once a lap, so each of the two shots sees a
// witch every half lap.
TEST(Staging, WitchesLapHalfALapApartPastTheMoonAndTheRoof) {
    const SceneData& d = sceneData();
    ASSERT_TRUE(d.tracksLoaded);
    const std::vector<Flyer> all = flyers();
    constexpr int kMoonShot = 12, kRoofShot = 16;
    const std::vector<Frame>& moonShot = d.walks[kMoonShot];
    const Vector3 moonEye = moonShot[moonShot.size() / 2].eye;
    const Vector3 moon = moonDirection();
    float passAt[2] = {0, 0};
    for (const Flyer& f : all) {
        if (!f.witch)
            continue;
        const std::vector<Frame>& lap = d.walks[static_cast<std::size_t>(f.track)];
        const float seconds = lap.back().time / 10;
        EXPECT_GE(seconds, 40.0f) << f.name;
        EXPECT_LE(seconds, 60.0f) << f.name;
        EXPECT_NEAR(seconds, d.walks[0].back().time / 10, 0.1f) << f.name << ": the two laps must be as long";
        // The moon: the angle between it and the witch, seen from the moon shot's eye.
        std::vector<bool> byMoon(lap.size()), inRoofView(lap.size());
        float closest = 180.0f;
        std::size_t closestAt = 0;
        for (std::size_t j = 0; j < lap.size(); ++j) {
            const Vector3 to = unitOf(math::subtract(lap[j].eye, moonEye));
            const float angle = std::acos(std::clamp(math::dot(to, moon), -1.0f, 1.0f)) * 57.29578f;
            byMoon[j] = angle < 10.0f;
            if (angle < closest) {
                closest = angle;
                closestAt = j;
            }
        }
        // The roof shot: seen whole from its start, its middle or its end.
        const std::vector<Frame>& roof = d.walks[kRoofShot];
        for (const std::size_t k : {std::size_t{0}, roof.size() / 2, roof.size() - 1}) {
            const math::Frustum view = frameFrustum(roof[k]);
            for (std::size_t j = 0; j < lap.size(); ++j) {
                inRoofView[j] = inRoofView[j] || seen(roof[k], view, {lap[j].eye}, f) == Seen::Whole;
            }
        }
        const Runs moonRuns = runsOf(byMoon), roofRuns = runsOf(inRoofView);
        // When the pass comes, counted from the scene's start.
        const float lapSteps = lap.back().time;
        passAt[f.track] = std::fmod(lap[closestAt].time - lap[f.startFrame].time + lapSteps, lapSteps);
        std::printf(
            "[witch] %s: %.1f s a lap, starts %.1f s into it; passes %.1f deg from the moon %.1f s "
            "after the scene's start; in the roof shot's view %d time(s), %.1f s at most\n",
            f.name.c_str(), seconds, lap[f.startFrame].time / 10, closest, passAt[f.track] / 10,
            roofRuns.count, static_cast<float>(roofRuns.longest) * kFrameStep / 10);
        EXPECT_LE(closest, 5.0f) << f.name << " passes too far from the moon";
        EXPECT_EQ(moonRuns.count, 1) << f.name << " must pass the moon once a lap";
        EXPECT_EQ(roofRuns.count, 1) << f.name << " must cross the roof shot's view once a lap";
        EXPECT_GE(static_cast<float>(roofRuns.longest) * kFrameStep, 20.0f)
            << f.name << " crosses the roof shot's view too quickly";
    }
    const float lapSteps = d.walks[0].back().time;
    const float apart = std::fmod(std::fabs(passAt[1] - passAt[0]), lapSteps);
    std::printf("[witch] the moon passes are %.1f s apart on a lap of %.1f s\n", apart / 10, lapSteps / 10);
    EXPECT_NEAR(apart, lapSteps / 2, 10.0f) << "the witches must pass the moon half a lap apart";
}

// A witch far out is drawn over the sky box: wherever a camera sees her, the rider stays above
// the highest of the hills painted on its sides, so she is never seen in front of hills that
// lie beyond her. Checked against the rows of the painted skyline, at the sides' middles, where
// the hills stand highest above the eye.
TEST(Staging, WitchesRideAboveThePaintedHills) {
    const SceneData& d = sceneData();
    ASSERT_TRUE(d.tracksLoaded);
    float skyline = 1.0f;
    for (int u = 0; u < 2048; ++u) {
        skyline = std::min(skyline, assets::village::skylineRow((static_cast<float>(u) + 0.5f) / 2048.0f));
    }
    // The sides stand 1000 from the eye and span 750 above and below it, the horizon at v 0.5.
    const float leastRise = (0.5f - skyline) * 1500.0f / 1000.0f;
    for (const Flyer& f : flyers()) {
        if (!f.witch)
            continue;
        const std::vector<Frame>& lap = d.walks[static_cast<std::size_t>(f.track)];
        float lowest = 1e9f;
        int where = -1;
        for (int t = kFirstShot; t < kTrackCount; ++t) {
            for (std::size_t i = 0; i < d.walks[t].size(); i += kSample) {
                const Frame& eye = d.walks[t][i];
                const math::Frustum view = withoutFarPlane(frameFrustum(eye));
                for (std::size_t j = 0; j < lap.size(); j += 2) {
                    const Vector3& at = lap[j].eye;
                    if (!pointInView(view, at))
                        continue;
                    const float across = std::max(std::fabs(at.x - eye.eye.x), std::fabs(at.z - eye.eye.z));
                    const float rise = (at.y - d.witchRiderDrop - eye.eye.y) / across;
                    if (rise < lowest) {
                        lowest = rise;
                        where = t;
                    }
                }
            }
        }
        std::printf(
            "[witch] %s rides at least %.3f over the level seen from shot %d (the hills reach %.3f, "
            "her rider %.0f below her centre)\n",
            f.name.c_str(), lowest, where, leastRise, d.witchRiderDrop);
        EXPECT_GT(lowest, leastRise) << f.name << " is seen against the painted hills from shot " << where;
    }
}

}  // namespace
