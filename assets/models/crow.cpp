/*
 * Generates the crow's files in memory and, as a separate step, writes a list of such files to
 * disk. crowFiles() makes the skeleton first because both the mesh and the motions are built from
 * it, then encodes mesh, clips and texture in that order. writeModelFiles() does not depend on the
 * crow and replaces files that already exist.
 */
#include "assets/models/crow.hpp"

#include <fstream>
#include <stdexcept>

#include "assets/image/tga_writer.hpp"
#include "assets/models/crow_mesh.hpp"
#include "assets/models/crow_motions.hpp"
#include "assets/models/crow_rig.hpp"
#include "assets/models/crow_texture.hpp"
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
    const EmdDocument document = exportDocument({feathers}, &rig, {{"Crow", &mesh, 1}});
    std::vector<ModelFile> files;
    files.push_back({"Meshes/Crow.emd", writeEmd(document)});
    for (const NamedMotion& m : crowMotions(rig)) {
        files.push_back({"Meshes/" + m.file, writeEsa(m.motion.bake())});
    }
    files.push_back({"Texture/Crow1_01.tga", assets::encodeTga32(crowTexture())});
    return files;
}

void writeModelFiles(const std::vector<ModelFile>& files, const std::filesystem::path& folder) {
    for (const ModelFile& f : files) {
        const std::filesystem::path target = folder / f.path;
        std::filesystem::create_directories(target.parent_path());
        std::ofstream out(target, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(f.bytes.data()),
                  static_cast<std::streamsize>(f.bytes.size()));
        // A failed open also puts the stream in a failed state, so this test covers it too. Files
        // written before the throw stay on disk.
        if (!out) {
            throw std::runtime_error("cannot write " + target.string());
        }
    }
}

}  // namespace assets::models
