#pragma once

#include <array>

#include "assets/scene_data/track_definition.hpp"

// The flyers' paths, tracks 0 to 7. Witches sweep in from far away, cross the skies the shots
// look into and leave again; ghosts, bats and skulls keep to closed loops round what they haunt.
// Speeds are world units per scene step: the witches race far out and slow down overhead.
namespace assets::scene_data {

// Both witches ride one lap, half a lap apart (the second starts on the key half way round), so
// the moon over the oak and the roof shot each see a witch every half lap. She comes out of the
// south-eastern sky, crosses high over the forest beyond the hut's roof, rides west low over the
// northern forest, swings south above the western woods, rides across the painted moon as the
// oak shot sees it and climbs away into the south-western sky. Every stretch a shot sees lies
// 2000 to 3500 from its camera and above the hills painted on the sky's sides.
inline constexpr TrackDefinition kWitchLap =
    track("witch_lap", TrackUse::FlightPath,
          "A witch rides out of the south-eastern sky across the roof shot's sky, west low over the "
          "northern forest beyond the hut, south above the western woods, across the moon over the oak "
          "and away into the south-western sky.",
          {key({4500, 2200, -3500}, 150), key({775, 835, 723}, 20), key({137, 892, 1731}, 20),
           key({-592, 835, 2676}, 22), key({-1200, 350, 2950}, 15), key({-1700, 315, 2945}, 15),
           key({-2200, 300, 2900}, 24), key({-2800, 450, 2000}, 60), key({-2900, 700, 600}, 55),
           key({-1977, 927, -473}, 18), key({-1986, 1054, -1295}, 17), key({-1835, 927, -2093}, 20),
           key({-1900, 1600, -3300}, 75), key({-2600, 3400, -5600}, 180)});
// The key where the second witch starts: half way round the lap in time.
inline constexpr int kWitchHalfLapKey = 5;

constexpr TrackDefinition renamed(TrackDefinition t, std::string_view name) {
    t.name = name;
    return t;
}

inline constexpr std::array<TrackDefinition, 8> kFlightPaths{{
    renamed(kWitchLap, "witch_lap_a"),
    renamed(kWitchLap, "witch_lap_b"),
    // Beyond the dry-stone wall behind the dead oak, low: the graveyard shot sees the whole sheet
    // drift to and fro across its picture behind the headstones and the wall, while the moon shot,
    // which looks up from the oak's foot, never has it at the bottom of its picture.
    track("ghost_graveyard", TrackUse::Loop,
          "A ghost drifts to and fro beyond the wall behind the dead oak, past the headstones, rising and "
          "sinking a little.",
          {key({-1135, -616, -1540}, 4.5f), key({-1180, -612, -1485}, 4.5f), key({-1204, -610, -1446}, 4.5f),
           key({-1239, -608, -1396}, 4.5f), key({-1224, -612, -1386}, 4.5f), key({-1189, -613, -1436}, 4.5f),
           key({-1165, -615, -1475}, 4.5f), key({-1125, -618, -1525}, 4.5f)}),
    // Out of the garden east of the hut and back: the ghost drifts into the hut shot's picture from
    // the right, in front of the roof, crosses to the middle, turns and drifts out again. Its
    // west end keeps a little west of where the roof shot's picture ends on the right and 450
    // off the patch shot's eye; level, so the sheet stays upright as it turns.
    track("ghost_hut", TrackUse::Loop,
          "A ghost drifts out of the garden across the yard in front of the hut's roof and back.",
          {key({-640, -385, 545}, 6), key({-760, -372, 555}, 6), key({-880, -358, 560}, 6),
           key({-1000, -346, 552}, 6), key({-1058, -342, 538}, 6), key({-1045, -348, 512}, 6),
           key({-950, -360, 495}, 6), key({-830, -372, 495}, 6), key({-700, -385, 510}, 6),
           key({-620, -390, 525}, 6)}),
    // The flock lingers in two places, round and round: three turns over the field behind the
    // crow, where its close shot sees them against the sky, and two over the hut's roof west of the
    // chimney smoke, seen from the roof shot; it sweeps between the two quickly.
    track("bat_loop", TrackUse::Loop,
          "The bats circle over the field behind the crow, sweep over the garden to the hut and "
          "flicker over its roof beside the chimney smoke before they sweep back.",
          {key({400, -535, 460}, 7),    key({330, -515, 530}, 7),   key({260, -535, 460}, 7),
           key({330, -555, 390}, 7),    key({400, -535, 460}, 7),   key({330, -515, 530}, 7),
           key({260, -535, 460}, 7),    key({330, -555, 390}, 7),   key({400, -535, 460}, 7),
           key({330, -515, 530}, 7),    key({260, -535, 460}, 7),   key({330, -555, 390}, 7),
           key({400, -535, 460}, 7),    key({0, -350, 620}, 30),    key({-600, -220, 640}, 30),
           key({-1000, -235, 610}, 15), key({-1200, -235, 725}, 6), key({-1280, -215, 805}, 6),
           key({-1360, -235, 725}, 6),  key({-1280, -255, 645}, 6), key({-1200, -235, 725}, 6),
           key({-1280, -215, 805}, 6),  key({-1360, -235, 725}, 6), key({-1280, -255, 645}, 6),
           key({-1200, -235, 725}, 6),  key({-700, -380, 250}, 30), key({-200, -470, 280}, 30),
           key({150, -520, 380}, 12)}),
    // Across the lane a little north of the crow's post: from the north end of the lane it crosses
    // near, from left to right, and comes back lower just behind the crow, below the bats.
    track("skull_lane", TrackUse::Loop,
          "A flaming skull darts across the lane north of the crow's post and back behind the crow.",
          {key({-150, -630, 500}, 5), key({0, -620, 510}, 5), key({150, -630, 500}, 5),
           key({300, -640, 480}, 5), key({340, -650, 440}, 5), key({250, -660, 425}, 5),
           key({100, -655, 435}, 5), key({-40, -650, 460}, 5), key({-170, -640, 490}, 5)}),
    // Low across the lane a few hundred ahead of the lane shot, where its view is widest.
    track("skull_patch_graveyard", TrackUse::Loop,
          "A flaming skull darts to and fro across the lane between the graveyard and the pumpkin "
          "patch.",
          {key({-40, -610, -390}, 5), key({80, -595, -350}, 5), key({200, -615, -390}, 5),
           key({230, -630, -310}, 5), key({110, -610, -250}, 5), key({-20, -625, -270}, 5),
           key({-60, -615, -330}, 5)}),
    track("skull_hut_garden", TrackUse::Loop, "A flaming skull prowls round the witch's hut and its yard.",
          {key({-470, -560, 600}, 5), key({-760, -530, 470}, 5), key({-1150, -480, 520}, 5),
           key({-1480, -540, 560}, 5), key({-1560, -580, 760}, 5), key({-1480, -470, 1060}, 5),
           key({-1200, -440, 1130}, 5), key({-800, -480, 1080}, 5), key({-640, -540, 880}, 5),
           key({-470, -550, 700}, 5)}),
}};

}  // namespace assets::scene_data
