#pragma once

#include <array>

#include "assets/scene_data/track_definition.hpp"

// The flyers' paths, tracks 0 to 7. Witches sweep in from far away, cross the village where the
// shots look and leave again; ghosts, bats and skulls keep to closed loops round what they haunt.
// Speeds are world units per scene step: the witches race far out and slow down overhead.
namespace assets::scene_data {

inline constexpr std::array<TrackDefinition, 8> kFlightPaths{{
    // The moon seen from the dead oak lies along heading 185, 45 degrees up: witch A rides in
    // down that line of sight towards the oak, witch B rides out along it, both far off.
    track("witch_over_graveyard", TrackUse::FlightPath,
          "A witch drops out of the south-western sky down across the moon towards the dead oak, "
          "swings north far west of the village and climbs away over the northern forest.",
          {key({-6500, 1800, -6500}, 90), key({-4200, 1600, -2600}, 60), key({-2614, 1422, -1350}, 20),
           key({-1488, 291, -1251}, 18), key({-2200, 400, -200}, 20), key({-2150, 200, 900}, 16),
           key({-1900, 250, 2100}, 14), key({-1500, 300, 3000}, 10), key({-1200, 1200, 5200}, 60),
           key({-1000, 1800, 7500}, 90)}),
    track("witch_down_the_lane", TrackUse::FlightPath,
          "A witch comes out of the north-eastern sky, rides west low over the northern forest far "
          "beyond the hut, swings south above the western woods and rides away across the moon into "
          "the south-western sky.",
          {key({3000, 1600, 4500}, 120), key({1500, 600, 1800}, 8), key({300, 400, 2300}, 8),
           key({-600, 200, 2800}, 14), key({-1700, 220, 2900}, 18), key({-2400, 350, 2800}, 32),
           key({-2300, 250, 1400}, 45), key({-2450, 350, 0}, 35), key({-1488, 291, -1251}, 18),
           key({-2614, 1422, -1350}, 30), key({-4200, 2000, -2600}, 120), key({-6500, 2200, -6500}, 150)}),
    track("ghost_graveyard", TrackUse::Loop,
          "A ghost drifts behind the headstones west of the dead oak, rising and sinking a little.",
          {key({-950, -560, -900}, 3.5f), key({-1100, -570, -950}, 3.5f), key({-1110, -550, -1060}, 3),
           key({-1040, -560, -1280}, 3), key({-980, -560, -1280}, 3.5f), key({-960, -550, -1080}, 3.5f)}),
    // In front of the eaves, so the lit windows below stay clear and the sheet stands against the
    // dark roof; east of the chimney and close under the eaves, well clear of the patch shot's eye.
    track("ghost_hut", TrackUse::Loop,
          "A ghost drifts to and fro across the yard south of the hut, in front of its roof.",
          {key({-985, -380, 540}, 3), key({-930, -360, 550}, 3), key({-865, -380, 545}, 3),
           key({-830, -400, 525}, 3), key({-860, -390, 502}, 3), key({-920, -370, 495}, 3),
           key({-970, -360, 498}, 3), key({-995, -375, 518}, 3)}),
    // The flock lingers in two places, round and round: over the field behind the crow, seen from
    // its shot, and round the chimney's smoke, seen from the roof shot.
    track("bat_loop", TrackUse::Loop,
          "The bats circle over the field behind the crow, sweep over the garden to the hut and "
          "flicker over its roof below the chimney smoke before they sweep back.",
          {key({450, -540, 505}, 6),   key({371, -520, 585}, 6),   key({290, -540, 505}, 6),
           key({371, -560, 425}, 6),   key({450, -540, 505}, 6),   key({371, -520, 585}, 6),
           key({290, -540, 505}, 6),   key({371, -560, 425}, 6),   key({450, -540, 505}, 6),
           key({371, -520, 585}, 6),   key({290, -540, 505}, 6),   key({371, -560, 425}, 6),
           key({0, -350, 600}, 24),    key({-500, -150, 700}, 24), key({-1210, -200, 640}, 5),
           key({-1300, -160, 750}, 5), key({-1390, -180, 660}, 5), key({-1300, -220, 570}, 5),
           key({-1210, -200, 640}, 5), key({-1300, -160, 750}, 5), key({-1390, -180, 660}, 5),
           key({-1300, -220, 570}, 5), key({-700, -350, 200}, 24), key({-200, -450, 250}, 24),
           key({100, -500, 350}, 14)}),
    track("skull_lane", TrackUse::Loop,
          "A flaming skull weaves down the lane between the fence and the pumpkins and comes back "
          "up its western side.",
          {key({60, -560, 1000}, 5), key({40, -570, 620}, 5), key({300, -545, 150}, 5),
           key({30, -550, -200}, 3), key({140, -570, -700}, 3), key({60, -600, -1200}, 3),
           key({-60, -600, -800}, 3), key({-120, -620, -300}, 3), key({-150, -600, 300}, 5),
           key({-60, -620, 820}, 5)}),
    track("skull_patch_graveyard", TrackUse::Loop,
          "A flaming skull darts to and fro across the lane between the graveyard and the pumpkin "
          "patch.",
          {key({-120, -560, -520}, 5), key({80, -540, -470}, 5), key({250, -560, -520}, 5),
           key({280, -580, -400}, 5), key({80, -560, -330}, 5), key({-120, -580, -380}, 5),
           key({-180, -570, -450}, 5)}),
    track("skull_hut_garden", TrackUse::Loop, "A flaming skull prowls round the witch's hut and its yard.",
          {key({-470, -560, 600}, 5), key({-760, -530, 470}, 5), key({-1150, -480, 520}, 5),
           key({-1480, -540, 560}, 5), key({-1560, -580, 760}, 5), key({-1480, -470, 1060}, 5),
           key({-1200, -440, 1130}, 5), key({-800, -480, 1080}, 5), key({-640, -540, 880}, 5),
           key({-470, -550, 700}, 5)}),
}};

}  // namespace assets::scene_data
