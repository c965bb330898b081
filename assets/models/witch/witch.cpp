/*
 * Builds the witch mesh, scales and moves it to its scene height, and returns it as a model file
 * together with its texture file.
 */
#include "assets/models/witch/witch.hpp"

#include "assets/image/tga_writer.hpp"
#include "assets/models/creature_files.hpp"
#include "assets/models/emd_export.hpp"
#include "assets/models/placement.hpp"
#include "assets/models/witch/witch_parts.hpp"

namespace assets::models {

std::vector<ModelFile> witchFiles() {
    Mesh mesh = witchMesh();
    // The fit is measured on the whole mesh, so broom, hat and cloak all count towards the height.
    place(mesh, fitPlacement(mesh, kWitchHeight));
    const EmdDocument doc =
        exportDocument({creatureMaterial("Witch_01.tga")}, nullptr, {{"Witch", &mesh, 1}});
    return {{"Meshes/witch.EMD", writeEmd(doc)},
            {"Texture/Witch_01.tga", assets::encodeTga32(witchTexture())}};
}

}  // namespace assets::models
