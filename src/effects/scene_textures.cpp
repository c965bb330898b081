/*
 * Fills the effects and the eyes with their pictures, each unpacked from the archive into memory
 * and turned into a texture. Two fixed tables set the order in which the textures are made,
 * emitters first and eye frames after them. A picture that fails to unpack yields an empty
 * reference, which is still assigned, and the loading goes on with the next.
 */
#include "effects/scene_textures.hpp"

#include <string>
#include <string_view>
#include <vector>

#include "media/media_archive.hpp"

namespace effects {

namespace {

constexpr std::string_view kFolder = "Texture/";

struct EyePicture {
    std::size_t frame;
    std::string_view path;
};

// Loaded in this order, wide open first; frame 0 is the closed (empty) picture.
constexpr EyePicture kEyePictures[] = {{4, "Texture/eyes/eye02.tga"},
                                       {3, "Texture/eyes/eye03.tga"},
                                       {2, "Texture/eyes/eye04.tga"},
                                       {1, "Texture/eyes/eye05.tga"},
                                       {0, "Texture/eyes/eye06.tga"}};

constexpr Emitter kTextureOrder[] = {Emitter::Smoke,      Emitter::Fog,      Emitter::SkullFire,
                                     Emitter::SparkBlue,  Emitter::SparkRed, Emitter::SparkGreen,
                                     Emitter::SparkYellow};

// "Texture/eyes/eye02.tga" gives "eye02.tga"; a path without a slash comes back whole. The result
// points into the caller's text and copies nothing.
std::string_view fileNameOf(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// The texture of the picture at `path`; an empty reference when the archive has no such file.
render::TextureRef textureFromArchive(std::string_view path, render::TextureManager& textures,
                                      media::ResourceView& archive) {
    std::vector<std::uint8_t> bytes;
    std::uint32_t size = 0;
    // Only a result of 1 counts as success; the buffer is not looked at otherwise.
    if (media::mediaArchive().extract(bytes, size, path, archive, nullptr) != 1) {
        return {};
    }
    return textures.createFromMemory(bytes.data(), size, fileNameOf(path), kFolder, false);
}

}  // namespace

void loadSceneTextures(EffectSet& effects, EyeRing& eyes, render::TextureManager& textures,
                       media::ResourceView& archive) {
    // The emitter's enum value is the index into kEmitterKinds, so that table must keep the order
    // of the enum.
    for (Emitter e : kTextureOrder) {
        effects.emitter(e).setTexture(
            textureFromArchive(kEmitterKinds[static_cast<std::size_t>(e)].textureFile, textures, archive));
    }
    for (const EyePicture& eye : kEyePictures) {
        eyes.setFrameTexture(eye.frame, textureFromArchive(eye.path, textures, archive));
    }
}

}  // namespace effects
