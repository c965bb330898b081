/*
 * Lays out the crow's bones in their rest pose, each with a name, a parent and two end points. The
 * spine, head and tail lie on x = 0, and one loop adds the paired bones to both sides by flipping
 * the sign of x. Mesh and motions find bones by these names, so renaming one means changing them
 * too. Parents are added before their children.
 */
#include "assets/models/crow/crow_rig.hpp"

#include <string>

namespace assets::models {

Skeleton crowSkeleton() {
    Skeleton s;
    s.add("pelvis", "", {0, 10.0f, 2.0f}, {0, 12.0f, -0.5f}, 4.0f);
    s.add("spine", "pelvis", {0, 12.0f, -0.5f}, {0, 15.0f, -3.2f}, 4.0f);
    s.add("chest", "spine", {0, 15.0f, -3.2f}, {0, 17.8f, -4.6f}, 3.4f);
    s.add("neck", "chest", {0, 17.8f, -4.6f}, {0, 21.0f, -5.7f}, 2.6f);
    s.add("head", "neck", {0, 21.6f, -6.0f}, {0, 24.2f, -8.8f}, 3.0f);
    // Hinged at the corner of the mouth, where crowMesh()'s beak begins (y = 23.3, z = -9.2).
    s.add("jaw", "head", {0, 23.3f, -9.3f}, {0, 22.9f, -14.0f}, 0.7f);
    s.add("throat", "neck", {0, 19.0f, -6.4f}, {0, 21.0f, -7.8f}, 1.4f);
    s.add("tail", "pelvis", {0, 9.2f, 7.6f}, {0, 1.6f, 21.5f}, 2.0f);
    for (int side = 0; side < 2; ++side) {
        const float sx = side == 0 ? 1.0f : -1.0f;
        const std::string sfx = side == 0 ? "_l" : "_r";
        s.add("tail_fan" + sfx, "tail", {0.4f * sx, 9.0f, 8.2f}, {2.6f * sx, 1.4f, 21.8f}, 1.5f);
        // The folded wing: shoulder, back to the elbow, forward to the wrist, back to the tips.
        s.add("upperarm" + sfx, "chest", {2.7f * sx, 16.0f, -2.4f}, {3.4f * sx, 12.9f, 2.4f}, 1.8f);
        // Each wing bone starts where the previous one ends; move both points together.
        s.add("forearm" + sfx, "upperarm" + sfx, {3.4f * sx, 12.9f, 2.4f}, {3.7f * sx, 14.0f, -1.4f}, 1.6f);
        s.add("hand" + sfx, "forearm" + sfx, {3.7f * sx, 14.0f, -1.4f}, {3.3f * sx, 11.4f, 5.6f}, 1.4f);
        s.add("primaries" + sfx, "hand" + sfx, {3.3f * sx, 11.4f, 5.6f}, {2.3f * sx, 5.6f, 19.0f}, 1.2f);
        s.add("thigh" + sfx, "pelvis", {1.8f * sx, 9.6f, 1.6f}, {1.9f * sx, 6.0f, 0.9f}, 1.8f);
        s.add("shank" + sfx, "thigh" + sfx, {1.9f * sx, 6.0f, 0.9f}, {1.8f * sx, 0.9f, -0.1f}, 0.6f);
        s.add("foot" + sfx, "shank" + sfx, {1.8f * sx, 0.7f, -0.1f}, {1.8f * sx, 0.3f, -3.6f}, 0.8f);
    }
    return s;
}

}  // namespace assets::models
