#include "assets/models/ghost/ghost_parts.hpp"

namespace assets::models {

const GhostStyle& ghostStyle(int which) {
    // clang-format off
    static const GhostStyle styles[2] = {
        // A round-headed sheet with its arms raised forward, hands up.
        {"ghost1", "Meshes/Ghost1.ESA", "Ghost1_01.tga", 219.6f,
         {{60, 0}, {57, 20}, {53, 50}, {49, 85}, {45, 120}, {41, 148}, {34, 165}, {33, 180},
          {31, 196}, {27, 211}, {19, 222}, {9, 228}, {0, 230}},
         197, 16, 6.5f, 10.0f, 176, {32, 152, -6}, {50, 150, -28}, {58, 166, -46}, 9, 16, 1u, 3333, 66},
        // Taller and hooded, the head drawn up to a soft point, long arms raised high and wide.
        {"ghost2", "Meshes/Ghost2.ESA", "Ghost2_01.tga", 238.1f,
         {{66, 0}, {60, 25}, {53, 60}, {47, 100}, {43, 135}, {39, 162}, {32, 180}, {30, 196},
          {27, 214}, {21, 232}, {13, 246}, {5, 256}, {0, 262}},
         212, 15, 6.0f, 11.0f, 190, {30, 166, -4}, {56, 172, -18}, {72, 198, -32}, 11, 24, 2u, 4133, 66},
    };
    // clang-format on
    return styles[which];
}

}  // namespace assets::models
