#pragma once

#include <array>

#include "assets/scene_data/track_definition.hpp"

// The camera's shots, tracks 8 to 18, in the order the storyboard numbers them. Tracks 8, 14, 15
// and 16 come round most often, so they carry the scene: the whole hut, the crow, the lane at eye
// height and the roof with its smoking chimney. Every stretch eases its look point along in close
// keys, so no shot turns faster than a slow pan. Cameras keep to eye height or a little above.
namespace assets::scene_data {

inline constexpr std::array<TrackDefinition, 11> kCameraShots{{
    // 8: square to the hut's long south wall, 770 to 750 from it, at the height of its eaves' shadow
    // line. The far plane sets the distance: farther back the chimney falls beyond it. The hut
    // stands on its knoll, so the yard shows in front of the wall with the chimney near the top.
    shotTrack("hut_from_south",
              "South of the witch's hut, square to its long wall: the hut on its knoll from the yard "
              "to the smoking chimney near the top of the picture, drifting sideways and pushing in "
              "gently.",
              {-1160, -440, -130}, {-1150, -430, 770}, 0.15f, 45,
              {{{-1135, -438, -122}, {-1138, -428, 770}, 0.15f, 6, 45}}),
    // 9: low among the headstones, the skeleton before the dead oak, creeping slowly towards it so no
    // headstone slides across it; near enough the oak that its back wall closes the view.
    shotTrack("graveyard", "Low among the headstones towards the dead oak, the skeleton in front of it.",
              {-270, -690, -860}, {-560, -742, -1060}, 0.45f, 20,
              {{{-320, -688, -905}, {-600, -737, -1040}, 0.45f, 5, 10}}),
    // 10: on the patch's southern rim, 640 from the figure at its middle height, drifting west:
    // the figure fills four fifths of the picture and the hollow's back bank rises behind it,
    // near enough to close the view within the far plane.
    shotTrack("pumpkin_patch",
              "From the rim of the pumpkin patch down into the hollow, the big pumpkin figure filling "
              "most of the picture, its small carved pumpkins glowing round it.",
              {-560, -700, -705}, {-645, -700, -68}, 1.6f, 15,
              {{{-790, -702, -695}, {-700, -700, -68}, 1.6f, 6, 20}}),
    // 11: north along the forest's east edge, 430 inside the eye ring, looking 38 degrees off the
    // way out so the view runs along the ring as far as the far plane reaches, with the moon behind
    // the camera lighting the trunks it looks at; the drift sweeps the part of the ring in view.
    shotTrack("forest_edge",
              "A slow drift along the forest edge, looking aside between the moonlit trunks at eyes "
              "blinking in the dark.",
              {2165, -565, -964}, {2747, -540, -819}, 2.75f, 3,
              {{{2197, -565, -888}, {2774, -540, -722}, 2.75f, 1},
               {{2227, -565, -811}, {2798, -540, -625}, 2.75f, 1},
               {{2254, -565, -732}, {2818, -540, -527}, 2.75f, 1},
               {{2278, -565, -653}, {2835, -540, -428}, 2.75f, 1},
               {{2300, -565, -573}, {2848, -540, -329}, 2.75f, 1},
               {{2318, -565, -493}, {2857, -540, -230}, 2.75f, 1},
               {{2334, -565, -412}, {2864, -540, -130}, 2.75f, 1},
               {{2347, -565, -330}, {2867, -540, -30}, 2.75f, 1, 3}}),
    // 12: looking up at the painted moon (heading 185, 50 degrees up) past the oak's branches.
    shotTrack("moon_over_oak",
              "Looking up past the dead oak's bare branches at the moon while a witch rides across "
              "far away.",
              {-500, -700, -1200}, {-944, -299, -1239}, 0.4f, 0,
              {{{-505, -698, -1130}, {-949, -297, -1169}, 0.4f, 4, 10}}),
    // 13: from the gate by the mailbox up the garden path to the door.
    shotTrack("garden_path",
              "From the mailbox and the lantern along the garden path to the hut's door and its lit "
              "windows.",
              {-150, -630, 760}, {-830, -640, 770}, 1.3f, 10,
              {{{-400, -625, 772}, {-900, -600, 770}, 1.3f, 5, 5}}),
    // 14: a slow arc round the crow on its lit west side, 230 from it, a little below its eye height at
    // the height of its feet: the whole crow stands above the horizon, against the sky, and the land
    // behind it can close the view below the horizon without rising behind the crow.
    shotTrack("crow_close",
              "The crow on its fence post close up on its moonlit side, standing against the sky, the "
              "fence receding behind it.",
              {163.0f, -668, 134.1f}, {222.6f, -595, 356.3f}, 1.5f, 0,
              {{{134.6f, -668, 143.8f}, {222.6f, -595, 356.3f}, 1.5f},
               {{107.6f, -668, 157.1f}, {222.6f, -595, 356.3f}, 1.5f},
               {{82.6f, -668, 173.9f}, {222.6f, -595, 356.3f}, 1.5f},
               {{60.0f, -668, 193.7f}, {222.6f, -595, 356.3f}, 1.5f},
               {{40.2f, -668, 216.2f}, {222.6f, -595, 356.3f}, 1.5f},
               {{23.4f, -668, 241.3f}, {222.6f, -595, 356.3f}, 1.5f},
               {{10.1f, -668, 268.2f}, {222.6f, -595, 356.3f}, 1.5f},
               {{0.4f, -668, 296.7f}, {222.6f, -595, 356.3f}, 1.5f},
               {{-5.4f, -668, 326.2f}, {222.6f, -595, 356.3f}, 1.5f},
               {{-7.4f, -668, 356.3f}, {222.6f, -595, 356.3f}, 1.5f, 1, 10}}),
    // 15: up the lane at eye height, easing round at the end to the big pumpkin figure and drifting
    // off the lane's verge towards it. On the way it looks at points beyond the far plane, up the
    // lane and then round an arc towards the figure, so that no line of sight but the last ones, to
    // the figure itself, keeps the land low: the banks beside the lane and across its bend may rise.
    // The last two stretches look at the figure, so no bank rises between it and the camera.
    shotTrack("lane_past_pumpkins",
              "Up the lane at eye height past the fence and the glowing pumpkins, easing round at the "
              "end to the big pumpkin figure.",
              {70, -650, -1050}, {244, -705, 187}, 3.0f, 0,
              {{{88, -650, -700}, {219, -705, 542}, 3.0f, 4},
               {{72, -652, -643}, {-251, -685, 564}, 2.8f, 4},
               {{56, -654, -587}, {-679, -665, 425}, 2.4f, 4},
               {{58, -656, -540}, {-672, -585, -68}, 2.0f, 3},
               {{58, -657, -515}, {-672, -585, -68}, 1.8f, 2, 14}}),
    // 16: south-west of the hut, on the side the moon lights, a little below the ridge: the lit
    // west gable and south roof fill the bottom of the picture and close the view behind them, the
    // moonlit chimney rises past the middle with the sky above it for the sparks.
    shotTrack("roof_and_chimney",
              "From the south-west of the hut, on its moonlit side: the gable and the roof, and the "
              "smoking chimney rising against the sky with room above it for the sparks.",
              {-1620, -440, 480}, {-1050, -140, 900}, 0.4f, 19,
              {{{-1575, -425, 555}, {-1030, -130, 930}, 0.4f, 6, 19}}),
    // 17: from the patch's south-western rim at the figure's middle height, the moon behind:
    // the lit figure right of the middle and the hollow's firs beyond it, then drifting north up
    // the hut's knoll while the view eases left to its lit south windows and up to the chimney.
    shotTrack("patch_under_moon",
              "From the south-west with the moon behind the camera, across the pumpkin patch, panning "
              "slowly to the hut's south side, its roof and the chimney.",
              {-1255, -700, -430}, {-728, -705, 6}, 2.4f, 20,
              {{{-1256, -699, -410}, {-1149, -700, -320}, 2.8f},
               {{-1258, -698, -390}, {-1151, -699, -299}, 2.8f},
               {{-1260, -698, -370}, {-1154, -698, -278}, 2.8f},
               {{-1261, -697, -350}, {-1158, -697, -255}, 2.8f},
               {{-1262, -696, -330}, {-1162, -696, -233}, 2.8f},
               {{-1264, -695, -310}, {-1166, -695, -210}, 2.8f},
               {{-1266, -694, -290}, {-1171, -694, -186}, 2.8f},
               {{-1267, -694, -270}, {-1177, -693, -163}, 2.8f},
               {{-1268, -693, -250}, {-1182, -692, -140}, 2.8f},
               {{-1270, -692, -230}, {-1188, -691, -116}, 2.8f},
               {{-1269, -688, -212}, {-1192, -687, -95}, 2.8f},
               {{-1268, -684, -195}, {-1196, -683, -75}, 2.8f},
               {{-1268, -680, -178}, {-1200, -679, -55}, 2.8f},
               {{-1267, -676, -160}, {-1204, -674, -35}, 2.8f},
               {{-1266, -672, -142}, {-1208, -670, -15}, 2.8f},
               {{-1265, -668, -125}, {-1212, -666, 4}, 2.8f},
               {{-1264, -665, -107}, {-1215, -662, 23}, 2.8f},
               {{-1263, -661, -90}, {-1217, -658, 42}, 2.8f},
               {{-1262, -657, -72}, {-1219, -654, 61}, 2.8f},
               {{-1262, -653, -55}, {-1221, -650, 79}, 2.8f},
               {{-1261, -649, -38}, {-1221, -646, 97}, 2.8f},
               {{-1260, -645, -20}, {-1080, -630, 600}, 2.8f},
               {{-1235, -590, 110}, {-1020, -260, 750}, 2.2f, 5, 15}}),
    // 18: down the lane's northern stretch towards the crow's post, looking south past it and the
    // fence to where the lane climbs over its crest and bends east out of sight. Its look points
    // lie beyond the far plane on the crest's line, so nothing keeps the crest low. It keeps within
    // about 450 north of the crow: from farther up the lane the ground round the crow's close shot,
    // which must stay low, would lie where the view needs land rising to close it.
    shotTrack("lane_from_north",
              "From the north end of the lane looking south past the crow's post and the fence to "
              "where the lane climbs over its crest, where the skulls weave.",
              {40, -672, 800}, {257, -748, -429}, 0.9f, 0,
              {{{62, -672, 660}, {257, -748, -572}, 0.9f, 6, 25}}),
}};

}  // namespace assets::scene_data
