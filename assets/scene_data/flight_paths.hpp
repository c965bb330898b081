#pragma once

#include <array>

#include "assets/scene_data/track_definition.hpp"

// The flyers' paths, tracks 0 to 7. Witches sweep in from far away, cross the village where the
// shots look and leave again; ghosts, bats and skulls keep to closed loops round what they haunt.
// Speeds are world units per scene step: the witches race far out and slow down overhead.
namespace assets::scene_data {

inline constexpr std::array<TrackDefinition, 8> kFlightPaths{{
    track("witch_over_graveyard", TrackUse::FlightPath,
          "A witch drops out of the south-western sky, crosses the moon high over the dead oak, "
          "sweeps round far behind the hut above the forest and climbs away north.",
          {key({-6500, 1800, -6500}, 90), key({-3600, 1100, -3300}, 60), key({-2100, 780, -1700}, 30),
           key({-1480, 730, -1250}, 22), key({-1950, 650, -300}, 22), key({-2350, 600, 900}, 22),
           key({-2250, 620, 2000}, 22), key({-1500, 700, 2900}, 26), key({-1200, 1200, 5200}, 60),
           key({-1000, 1800, 7500}, 90)}),
    track("witch_down_the_lane", TrackUse::FlightPath,
          "A witch comes over the northern forest far beyond the hut, swings south above the western "
          "woods, crosses the moon and leaves over the southern hills.",
          {key({-1600, 1800, 7500}, 90), key({-2000, 1100, 4600}, 60), key({-2400, 720, 2600}, 30),
           key({-2500, 620, 1500}, 22), key({-2400, 640, 300}, 22), key({-1900, 720, -900}, 22),
           key({-1350, 760, -1400}, 22), key({-400, 800, -2300}, 26), key({1500, 1200, -4600}, 60),
           key({4000, 1800, -6800}, 90)}),
    track("ghost_graveyard", TrackUse::Loop,
          "A ghost drifts behind the headstones west of the dead oak, rising and sinking a little.",
          {key({-950, -560, -900}, 3.5f), key({-1100, -570, -950}, 3.5f), key({-1110, -550, -1060}, 3),
           key({-1040, -560, -1280}, 3), key({-980, -560, -1280}, 3.5f), key({-920, -550, -1080}, 3.5f)}),
    track("ghost_hut", TrackUse::Loop,
          "A ghost drifts past the hut's door, along its back and out over the open ground to the "
          "north-east.",
          {key({-660, -600, 560}, 3), key({-600, -590, 800}, 3), key({-720, -610, 1030}, 3),
           key({-1135, -620, 1040}, 3), key({-1380, -600, 1090}, 3), key({-1300, -550, 1120}, 3),
           key({-900, -560, 1120}, 3), key({-640, -540, 950}, 3), key({-520, -600, 720}, 3)}),
    track("bat_loop", TrackUse::Loop,
          "The bats flicker through the chimney smoke, dive along the lane past the crow, swing "
          "over the big pumpkin and back round the hut.",
          {key({-1000, 30, 763}, 12), key({-600, -200, 900}, 12), key({-150, -380, 820}, 12),
           key({120, -430, 520}, 12), key({280, -450, 240}, 12), key({100, -470, -150}, 12),
           key({-300, -380, -300}, 12), key({-672, -300, -68}, 12), key({-1000, -320, 200}, 12),
           key({-1250, -150, 500}, 12)}),
    track("skull_lane", TrackUse::Loop,
          "A flaming skull weaves down the lane between the fence and the pumpkins and comes back "
          "up its western side.",
          {key({60, -560, 1000}, 5), key({40, -570, 620}, 5), key({300, -545, 150}, 5),
           key({30, -550, -200}, 5), key({140, -570, -700}, 5), key({60, -640, -1200}, 5),
           key({-60, -600, -800}, 5), key({-120, -620, -300}, 5), key({-150, -600, 300}, 5),
           key({-60, -620, 820}, 5)}),
    track("skull_patch_graveyard", TrackUse::Loop,
          "A flaming skull circles the pumpkin patch and dips into the graveyard.",
          {key({-350, -620, 0}, 5), key({-500, -560, -350}, 5), key({-640, -560, -700}, 5),
           key({-560, -650, -1080}, 5), key({-600, -640, -1380}, 5), key({-900, -620, -1000}, 5),
           key({-860, -560, -700}, 5), key({-870, -540, -380}, 5), key({-1000, -620, -300}, 5),
           key({-860, -560, 220}, 5), key({-760, -540, 360}, 5), key({-500, -570, 230}, 5)}),
    track("skull_hut_garden", TrackUse::Loop, "A flaming skull prowls round the witch's hut and its yard.",
          {key({-600, -580, 560}, 5), key({-750, -540, 400}, 5), key({-1100, -560, 440}, 5),
           key({-1560, -600, 650}, 5), key({-1520, -560, 1010}, 5), key({-1200, -520, 1110}, 5),
           key({-800, -560, 1060}, 5), key({-680, -580, 860}, 5), key({-520, -590, 700}, 5)}),
}};

}  // namespace assets::scene_data
