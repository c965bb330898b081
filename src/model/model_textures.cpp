/*
 * Gives each material its texture and light map, from a slot the texture manager already shares or
 * else unpacked from the archive. It works from the names loadModel stored, and loadModel rebuilds
 * the materials, so it has to run after each load. The manager's address is kept for drawModel, so
 * the manager must outlive the drawing.
 */
#include "media/media_archive.hpp"
#include "model/model.hpp"

namespace model {

namespace {

render::TextureRef textureFromArchive(const std::string& name, std::string_view folder,
                                      render::TextureManager& textures, media::ResourceView& archive) {
    render::TextureRef ref;
    render::setText(ref.name, name);
    render::setText(ref.folder, folder);
    if (name.empty()) {
        return ref;  // no light map
    }
    // Materials share their pictures: one already made is not unpacked again.
    const std::int32_t shared = textures.sharedSlot(name, folder);
    if (shared >= 0) {
        ref.index = shared;
        return ref;
    }
    std::vector<std::uint8_t> bytes;
    std::uint32_t size = 0;
    // If extraction fails, ref keeps its name and folder but gets no slot.
    if (media::mediaArchive().extract(bytes, size, std::string(folder) + name, archive, nullptr) == 1) {
        ref = textures.createFromMemory(bytes.data(), size, name, folder, true);
    }
    return ref;
}

}  // namespace

void Model::loadModelTextures(render::TextureManager& textures, media::ResourceView& archive) {
    textures_ = &textures;
    for (ModelMaterial& m : materials_) {
        m.texture = textureFromArchive(m.textureName, kTextureFolder, textures, archive);
        m.lightmap = textureFromArchive(m.lightmapName, kTextureFolder, textures, archive);
    }
}

}  // namespace model
