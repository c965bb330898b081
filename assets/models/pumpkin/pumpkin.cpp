/*
 * Defines the pumpkin figure's bones and gathers rig, mesh, clips and texture into its model
 * files. The mesh is bound by looking up bone names in this rig, so renaming a bone here also
 * means changing pumpkin_mesh.cpp.
 */
#include "assets/models/pumpkin/pumpkin.hpp"

#include "assets/models/pumpkin/pumpkin_parts.hpp"

namespace assets::models {

Skeleton pumpkinSkeleton() {
    Skeleton s;
    // Parents are added before their children, the order that poseFrames() relies on.
    s.add("root", "", {0, 0, 0}, {0, 40, 0}, 30);
    s.add("spine", "root", {0, 40, 0}, {0, 95, 0}, 16);
    s.add("chest", "spine", {0, 95, 0}, {0, 125, 0}, 16);
    s.add("neck", "chest", {0, 125, 0}, {0, 138, 0}, 10);
    s.add("head", "neck", {0, 138, 0}, {0, 200, 0}, 40);
    s.add("jaw", "head", {0, 160, -12}, {0, 146, -40}, 14);
    // One set of numbers serves both arms: `sx` mirrors x, with _l on the +x side.
    for (float sx : {1.0f, -1.0f}) {
        const std::string side = sx > 0 ? "_l" : "_r";
        s.add("shoulder" + side, "chest", {8 * sx, 122, 0}, {38 * sx, 120, 0}, 8);
        s.add("upperarm" + side, "shoulder" + side, {38 * sx, 120, 0}, {60 * sx, 92, -8}, 7);
        s.add("forearm" + side, "upperarm" + side, {60 * sx, 92, -8}, {70 * sx, 62, -20}, 6);
        s.add("hand" + side, "forearm" + side, {70 * sx, 62, -20}, {74 * sx, 46, -26}, 6);
    }
    return s;
}

std::vector<ModelFile> pumpkinFiles() {
    // The same rig goes to the mesh and to the files, so the bone indices in the weights match.
    const Skeleton rig = pumpkinSkeleton();
    return riggedCreatureFiles({"Meshes/Pumkin.emd",
                                "Pumpkin",
                                "Pumkin_01.tga",
                                kPumpkinHeight,
                                rig,
                                pumpkinMesh(rig),
                                {},
                                pumpkinClips,
                                pumpkinTexture()});
}

}  // namespace assets::models
