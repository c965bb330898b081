/*
 * Builds the crow's rig, derives the mesh and the clips from that same rig so that their bones
 * agree, and returns everything encoded as in-memory files.
 */
#include "assets/models/crow/crow.hpp"

#include "assets/image/tga_writer.hpp"
#include "assets/models/crow/crow_mesh.hpp"
#include "assets/models/crow/crow_motions.hpp"
#include "assets/models/crow/crow_rig.hpp"
#include "assets/models/crow/crow_texture.hpp"
#include "assets/models/emd_export.hpp"

namespace assets::models {

std::vector<ModelFile> crowFiles() {
    const Skeleton rig = crowSkeleton();
    const Mesh mesh = crowMesh(rig);
    EmdMaterial feathers;
    feathers.ambient = {0.6f, 0.6f, 0.6f};
    feathers.diffuse = {1.0f, 1.0f, 1.0f};
    feathers.specular = {0.9f, 0.9f, 0.9f};
    feathers.power = 40.0f;
    feathers.texture = "Crow1_01.tga";
    // crowMesh() puts all faces on material 0, the first and only entry of this list.
    const EmdDocument document = exportDocument({feathers}, &rig, {{"Crow", &mesh, 1}});
    std::vector<ModelFile> files;
    files.push_back({"Meshes/Crow.emd", writeEmd(document)});
    for (const NamedMotion& m : crowMotions(rig)) {
        // m.file already carries its extension; only the folder is added.
        files.push_back({"Meshes/" + m.file, writeEsa(m.motion.bake())});
    }
    files.push_back({"Texture/Crow1_01.tga", assets::encodeTga32(crowTexture())});
    return files;
}

}  // namespace assets::models
