#pragma once

#include <functional>
#include <string>
#include <vector>

#include "assets/image/canvas.hpp"
#include "assets/models/emd_document.hpp"
#include "assets/models/mesh.hpp"
#include "assets/models/model_files.hpp"
#include "assets/models/motion.hpp"
#include "assets/models/skeleton.hpp"

namespace assets::models {

struct ClipFile {
    std::string path;  // "Meshes/bat.ESA"
    Motion motion;
};

// What one creature ships with: its mesh as one object on one material, its clips, its texture.
struct CreaturePackage {
    std::string meshPath;  // "Meshes/bat.EMD"
    std::string objectName;
    EmdMaterial material;
    const Skeleton* rig = nullptr;  // null: a static mesh without bones
    const Mesh* mesh = nullptr;
    std::vector<ClipFile> clips;
    std::string texturePath;  // "Texture/Bat_01.tga"
    const assets::Canvas* texture = nullptr;
};

// The files in order: the mesh, the clips, the texture (32-bit TGA).
std::vector<ModelFile> packageFiles(const CreaturePackage& package);

// A rigged creature as authored, wherever that was convenient.
struct RiggedCreature {
    std::string meshPath;     // "Meshes/bat.EMD"
    std::string objectName;   // "Bat"
    std::string textureName;  // "Bat_01.tga", shipped under Texture/
    float height;             // its scene height
    Skeleton rig;
    Mesh mesh;                                                    // bound to `rig`
    std::function<void(Mesh&)> finish;                            // after placing; may be empty
    std::function<std::vector<ClipFile>(const Skeleton&)> clips;  // made on the placed rig
    assets::Canvas texture;
};

// Places mesh and rig together so that the box is centred on the origin at the creature's height,
// finishes the mesh, makes the clips on the placed rig and writes it all.
std::vector<ModelFile> riggedCreatureFiles(const RiggedCreature& creature);

// The material every creature uses unless it says otherwise: white diffuse, a little gloss.
EmdMaterial creatureMaterial(const std::string& texture);

}  // namespace assets::models
