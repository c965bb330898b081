/*
 * Builds four static figures from one skeleton mesh. The rig and the bound mesh are made once;
 * each pose, a table of turns by bone name, becomes bone frames that move a fresh copy of the
 * mesh. That copy is then fitted to its scene height and written out as its own file. One picture,
 * added last, serves all four.
 */
#include "assets/models/skeleton/skeletons.hpp"

#include "assets/image/tga_writer.hpp"
#include "assets/models/creature_files.hpp"
#include "assets/models/emd_export.hpp"
#include "assets/models/placement.hpp"
#include "assets/models/posing.hpp"
#include "assets/models/skeleton/skeleton_parts.hpp"
#include "world/world_layout.hpp"

namespace assets::models {

namespace {

// Angles are in degrees; `shift` moves the bone as well as turning it.
BonePose turn(float pitch, float yaw, float roll, Vec3 shift = {}) {
    return {euler(pitch, yaw, roll), shift};
}

// Slumped against a headstone: sitting on the ground, legs out, head dropped to one side.
Pose slumped() {
    // Children turn with their parents, so pitches add up: pelvis -8 and left thigh 98 make 90, a
    // leg level with the ground.
    return {{"pelvis", turn(-8, 0, 0, {0, -84, 0})},
            {"thigh_l", turn(98, -12, 4)},
            {"thigh_r", turn(122, 10, -6)},
            {"shin_l", turn(0, 0, 0)},
            {"shin_r", turn(-47, 0, 0)},
            {"foot_l", turn(-40, 0, 0)},
            {"foot_r", turn(-30, 0, 0)},
            {"spine", turn(22, 0, 4)},
            {"chest", turn(8, 0, 3)},
            {"neck", turn(-30, 0, 8)},
            {"head", turn(-15, 15, 20)},
            {"upperarm_l", turn(12, 0, 12)},
            {"upperarm_r", turn(22, 0, -8)},
            {"forearm_l", turn(25, 0, 0)},
            {"forearm_r", turn(40, 0, 0)}};
}

// Leaning on a spade, both hands on its grip, one knee bent.
Pose leaning() {
    // The left leg's pitches cancel, 16 - 22 + 6 = 0, which keeps the sole level under the bent
    // knee.
    return {
        {"pelvis", turn(0, 8, 4)},      {"thigh_l", turn(16, 0, 2)},      {"shin_l", turn(-22, 0, 0)},
        {"foot_l", turn(6, 0, 0)},      {"thigh_r", turn(-4, 0, -3)},     {"spine", turn(-10, -6, -3)},
        {"chest", turn(-6, -4, 0)},     {"head", turn(-12, -10, 6)},      {"upperarm_r", turn(38, 0, 12)},
        {"forearm_r", turn(45, 0, 10)}, {"upperarm_l", turn(42, 0, -25)}, {"forearm_l", turn(40, 0, -12)}};
}

// Skull tilted, beckoning with one raised arm, the other hand on its hip.
Pose beckoning() {
    // Roll lifts an arm sideways: 90 would be level, so -135 raises the right one 45 degrees above
    // that.
    return {{"pelvis", turn(0, 0, -4)},  {"thigh_r", turn(-6, 0, -4)},      {"thigh_l", turn(5, 0, 3)},
            {"shin_l", turn(-6, 0, 0)},  {"spine", turn(0, 0, 5)},          {"neck", turn(0, 0, 12)},
            {"head", turn(6, -10, 24)},  {"upperarm_r", turn(30, 0, -135)}, {"forearm_r", turn(0, 0, -35)},
            {"hand_r", turn(-40, 0, 0)}, {"upperarm_l", turn(-10, 0, 40)},  {"forearm_l", turn(0, 70, -95)}};
}

// Leaning forward, peering under a hand held to its brow.
Pose peering() {
    return {{"thigh_l", turn(24, 0, 0)},       {"shin_l", turn(-26, 0, 0)},
            {"thigh_r", turn(-8, 0, 0)},       {"spine", turn(-14, 8, 0)},
            {"chest", turn(-6, 4, 0)},         {"head", turn(-8, 6, -8)},
            {"upperarm_r", turn(110, 0, -30)}, {"forearm_r", turn(0, -20, -110)},
            {"upperarm_l", turn(20, 0, 8)},    {"forearm_l", turn(35, 0, 0)}};
}

}  // namespace

std::vector<ModelFile> skeletonFiles() {
    const Skeleton rig = humanSkeleton();
    const Mesh figure = boneFigure(rig);
    // The order matters: the index also picks the spade, the scene height and the file number.
    const Pose poses[4] = {slumped(), leaning(), beckoning(), peering()};
    std::vector<ModelFile> files;
    for (int i = 0; i < 4; ++i) {
        const std::vector<Rigid> frames = poseFrames(rig, poses[i]);
        Mesh m = posedMesh(figure, rig, frames);
        if (i == 1) {
            // The grip between the hands.
            const Vec3 right = apply(frames[rig.index("hand_r")], {0, -4, 0}),
                       left = apply(frames[rig.index("hand_l")], {0, -4, 0});
            // Added before fitting, while hands and spade share authored units, so the spade
            // counts towards the box and is scaled with the figure.
            m.append(spade((right + left) * 0.5f));
        }
        place(m, fitPlacement(m, world::kSkeletonHeights[i]));
        const EmdDocument doc =
            exportDocument({creatureMaterial("Skel_01.tga")}, nullptr, {{"Skeleton", &m, 1}});
        files.push_back({"Meshes/Skel" + std::to_string(i + 1) + ".emd", writeEmd(doc)});
    }
    // The name must match the one given to the material above.
    files.push_back({"Texture/Skel_01.tga", assets::encodeTga32(skeletonTexture())});
    return files;
}

}  // namespace assets::models
