/*
 * Holds the camera moves as a table fixed at compile time, each shot an ordered list of keys with
 * a place, a speed and, where given, a point to look at and a wait. Many places are offsets from
 * landmarks, so they follow when a landmark moves; keys written as plain coordinates stay behind
 * and need moving by hand. The shot namespace takes in the marks through a using directive, which
 * is why shot::kCrow resolves although mark declares it. Entries with TrackUse::Shot leave
 * buildTracks neither looped nor flagged notAShot.
 */
#pragma once

#include <array>

#include "assets/scene_data/track_definition.hpp"

// The camera's shots, tracks 8 to 18. Tracks 8, 14, 15 and 16 come round most often, so they carry
// the scene: the hut with its chimney, the crow, the lane at eye height and the village from
// above. Cameras keep to eye height or a little above, never more than about 450 over the ground.
namespace assets::scene_data {

namespace shot {
using namespace mark;
// The moonlight comes from heading 185 degrees, 50 degrees up: this is where a camera at the dead
// oak looks to see the moon over its branches.
inline constexpr Point kMoonOverOak = at(kDeadOak, -260.0f, 660.0f, -80.0f);
}  // namespace shot

// Position in the table decides a shot's number: counting from 8, crow_close at index 6 is track
// 14, and an entry inserted before it would shift it. Within a shot the speed never rises from key
// to key, and the last key is the slowest and has no lookAt, so each move eases out. As an example
// of the offsets, forest_road_south starts at kLaneSouth plus (-25, 0, 550), which is (50, -640,
// -1600), and ends at (85, -635, -2250), 650 units further south at nearly the same height.
inline constexpr std::array<TrackDefinition, 11> kCameraShots{{
    track("garden_path", TrackUse::Shot,
          "From the lane a few steps up the garden path past the mailbox and the lantern, the "
          "witch's hut ahead with its lit door and the chimney smoking over the roof.",
          {key({-100, -620, 560}, 1.8f).lookAt({-1000, -420, 770}).wait(10),
           key({-220, -610, 545}, 1.6f).lookAt({-1000, -420, 770}),
           key({-330, -600, 530}, 1.1f).lookAt({-1000, -400, 770}).wait(20), key({-370, -600, 525}, 0.6f)}),
    track("graveyard", TrackUse::Shot,
          "Low round the graveyard corner, the skeleton among the headstones, the dead oak behind.",
          {key(at(shot::kSkeleton, 320, 110, -150), 3.2f).lookAt(at(shot::kSkeleton, 0, 20, 0)),
           key(at(shot::kSkeleton, 280, 100, 120), 2.8f).lookAt(at(shot::kSkeleton, 0, 10, 0)).wait(20),
           key(at(shot::kSkeleton, 120, 100, 300), 1.8f)}),
    track("pumpkin_patch", TrackUse::Shot,
          "Down into the hollow before the big pumpkin figure, its carved face glowing.",
          {key(at(shot::kPumpkin, 260, 70, -560), 3.5f).lookAt(shot::kPumpkinFace),
           key(at(shot::kPumpkin, 60, 40, -520), 3.0f).lookAt(at(shot::kPumpkinFace, 0, -10, 0)).wait(25),
           key(at(shot::kPumpkin, -160, 30, -470), 2.0f).lookAt(shot::kPumpkinFace),
           key(at(shot::kPumpkin, -220, 30, -430), 1.0f)}),
    track("forest_road_south", TrackUse::Shot,
          "Down the lane at eye height out of the village to where the forest closes in and eyes "
          "open in the dark.",
          {key(at(shot::kLaneSouth, -25, 0, 550), 4.0f), key(at(shot::kLaneSouth, -15, 0, 250), 3.5f),
           key(at(shot::kLaneSouth, 0, 5, 0), 2.5f).lookAt(shot::kEyesSouth).wait(20),
           key(at(shot::kLaneSouth, 10, 5, -100), 1.2f)}),
    track("moon_over_oak", TrackUse::Shot,
          "Looking up past the dead oak's bare branches at the moon while a witch rides across.",
          {key(at(shot::kDeadOak, 560, 146, -30), 1.0f).lookAt(shot::kMoonOverOak),
           key(at(shot::kDeadOak, 560, 150, 50), 0.7f).lookAt(shot::kMoonOverOak).wait(20),
           key(at(shot::kDeadOak, 555, 155, 110), 0.6f)}),
    track("hut_from_behind", TrackUse::Shot,
          "From the open ground north-east of the hut, a slow sideways dolly looking up at the "
          "chimney and its smoke against the sky.",
          {key({-150, -560, 1150}, 3.0f).lookAt(at(shot::kChimney, 0, -180, 0)),
           key({-350, -555, 1120}, 2.6f).lookAt(at(shot::kChimney, 0, -180, 0)),
           key({-500, -550, 1100}, 2.0f).lookAt(at(shot::kChimney, 0, -180, 0)).wait(15),
           key({-560, -550, 1090}, 1.0f)}),
    track("crow_close", TrackUse::Shot,
          "The crow on its fence post, close up and looking into the lens, the lane behind.",
          {key(at(shot::kCrow, -140, 10, -260), 2.2f).lookAt(at(shot::kCrow, 0, 8, 0)),
           key(at(shot::kCrow, -60, 0, -200), 1.8f).lookAt(at(shot::kCrow, 0, 8, 0)).wait(25),
           key(at(shot::kCrow, 40, -10, -170), 1.4f).lookAt(at(shot::kCrow, 0, 8, 0)).wait(20),
           key(at(shot::kCrow, 110, 0, -190), 1.0f)}),
    track("lane_past_pumpkins", TrackUse::Shot,
          "Up the lane at eye height past the glowing pumpkins, the view swinging slowly across the "
          "patch to the big pumpkin figure.",
          {key(at(shot::kLanePumpkins, -25, 0, -200), 4.0f),
           key(shot::kLanePumpkins, 4.0f).lookAt(shot::kLantern),
           key(at(shot::kLanePumpkins, 0, 0, 150), 3.5f).lookAt({-505, -620, 350}),
           key(at(shot::kLanePumpkins, 0, 0, 270), 3.0f).lookAt({-642, -620, 186}),
           key(at(shot::kLanePumpkins, 0, 0, 320), 2.0f).lookAt(at(shot::kPumpkinFace, 0, 40, 0)).wait(20),
           key(at(shot::kLanePumpkins, -3, 0, 420), 1.0f)}),
    track("village_crane", TrackUse::Shot,
          "High over the garden, drifting towards the hut's roof and the smoking chimney.",
          {key({-100, -470, 250}, 2.5f).lookAt({-1050, -330, 770}),
           key({-250, -460, 420}, 2.2f).lookAt({-1050, -330, 770}),
           key({-380, -450, 500}, 1.6f).lookAt({-1050, -330, 770}).wait(15), key({-420, -455, 520}, 0.8f)}),
    track("hut_ghosts", TrackUse::Shot,
          "Low from the edge of the pumpkin patch south-east of the hut, its lit windows along the "
          "yard where the ghost drifts.",
          {key({-640, -630, 185}, 1.4f).lookAt(at(shot::kHutCentre, 0, 40, 0)),
           key({-720, -625, 205}, 1.3f).lookAt(at(shot::kHutCentre, 0, 40, 0)),
           key({-800, -620, 225}, 1.0f).lookAt(at(shot::kHutCentre, 0, 50, 0)).wait(20),
           key({-830, -620, 230}, 0.5f)}),
    track("lane_from_north", TrackUse::Shot,
          "Down the lane from the north towards the crow's fence, where the skulls weave.",
          {key(at(shot::kLaneNorth, 0, 0, -100), 4.0f), key(at(shot::kLaneNorth, -30, 0, -350), 4.0f),
           key(at(shot::kLaneNorth, -40, 0, -600), 2.5f).lookAt(shot::kCrow).wait(20),
           key(at(shot::kLaneNorth, -40, 0, -700), 1.2f)}),
}};

}  // namespace assets::scene_data
