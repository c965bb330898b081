/*
 * Turns a creature's mesh, rig, clips and texture into named files in memory. The rigged path
 * first fits the mesh to its height, then moves the rig by the same placement, and passes the
 * result on to be packaged.
 */
#include "assets/models/creature_files.hpp"

#include "assets/image/tga_writer.hpp"
#include "assets/models/emd_export.hpp"
#include "assets/models/placement.hpp"

namespace assets::models {

std::vector<ModelFile> packageFiles(const CreaturePackage& p) {
    const EmdDocument document = exportDocument({p.material}, p.rig, {{p.objectName, p.mesh, 1}});
    std::vector<ModelFile> files;
    files.push_back({p.meshPath, writeEmd(document)});
    for (const ClipFile& clip : p.clips) {
        files.push_back({clip.path, writeEsa(clip.motion.bake())});
    }
    files.push_back({p.texturePath, assets::encodeTga32(*p.texture)});
    return files;
}

std::vector<ModelFile> riggedCreatureFiles(const RiggedCreature& c) {
    Mesh mesh = c.mesh;
    const Placement where = fitPlacement(mesh, c.height);
    place(mesh, where);
    // The optional finishing step sees the mesh at its final size and position.
    if (c.finish) {
        c.finish(mesh);
    }
    const Skeleton rig = placed(c.rig, where);
    CreaturePackage p;
    p.meshPath = c.meshPath;
    p.objectName = c.objectName;
    p.material = creatureMaterial(c.textureName);
    // The package only points at these locals, which is enough because packaging finishes before
    // this function returns.
    p.rig = &rig;
    p.mesh = &mesh;
    // Clips are made from the placed rig, so their motion is built on the same skeleton that is
    // exported with the mesh.
    p.clips = c.clips(rig);
    p.texturePath = "Texture/" + c.textureName;
    p.texture = &c.texture;
    return packageFiles(p);
}

EmdMaterial creatureMaterial(const std::string& texture) {
    EmdMaterial m;
    m.ambient = {0.6f, 0.6f, 0.6f};
    m.diffuse = {1.0f, 1.0f, 1.0f};
    m.specular = {0.5f, 0.5f, 0.5f};
    m.power = 20.0f;
    m.texture = texture;
    return m;
}

}  // namespace assets::models
