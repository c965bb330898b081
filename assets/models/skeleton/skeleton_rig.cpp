/*
 * Lays out a standing human rig, y up and toes towards -z, as named bones with two end points
 * each. A bone refers to its parent by name, so parents are added first, starting from the pelvis,
 * whose empty parent name makes it the root.
 */
#include <string>

#include "assets/models/skeleton/skeleton_parts.hpp"

namespace assets::models {

Skeleton humanSkeleton() {
    Skeleton s;
    s.add("pelvis", "", {0, 95, 0}, {0, 105, 0}, 10);
    s.add("spine", "pelvis", {0, 105, 1}, {0, 130, 2}, 8);
    s.add("chest", "spine", {0, 130, 2}, {0, 150, 1}, 10);
    s.add("neck", "chest", {0, 150, 1}, {0, 158, 0}, 3);
    s.add("head", "neck", {0, 158, 0}, {0, 175, -1}, 8);
    // Both sides come from one set of numbers: upperarm_l starts at x 17, upperarm_r at -17.
    for (float sx : {1.0f, -1.0f}) {
        const std::string side = sx > 0 ? "_l" : "_r";
        s.add("upperarm" + side, "chest", {17 * sx, 146, 1}, {19 * sx, 118, 1}, 3);
        s.add("forearm" + side, "upperarm" + side, {19 * sx, 118, 1}, {20 * sx, 93, -1}, 3);
        s.add("hand" + side, "forearm" + side, {20 * sx, 93, -1}, {20 * sx, 80, -2}, 3);
        s.add("thigh" + side, "pelvis", {9 * sx, 93, 0}, {10 * sx, 50, 0}, 4);
        s.add("shin" + side, "thigh" + side, {10 * sx, 50, 0}, {10 * sx, 8, 2}, 4);
        s.add("foot" + side, "shin" + side, {10 * sx, 7, 2}, {10 * sx, 1, -14}, 4);
    }
    return s;
}

}  // namespace assets::models
