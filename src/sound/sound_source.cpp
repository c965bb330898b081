/*
 * Supplies the music straight from a resource and the effects from an archive, which openEffects
 * must open before extract unless one was given to the constructor.
 */
#include "sound/sound_source.hpp"

#include "media/media_archive.hpp"

namespace sound {

bool MediaSoundSource::music(const std::uint8_t*& data, std::uint32_t& size) {
    media::ResourceView view;
    if (!media::findResource("SOUND", media::resource_id::kMusic, view) || view.data == nullptr ||
        view.size == 0) {
        return false;
    }
    data = view.data;
    size = view.size;
    return true;
}

void MediaSoundSource::openEffects() {
    // An archive given to the constructor stays in use.
    if (ownArchive_) {
        media::openMediaResource(archive_, media::resource_id::kSceneArchive);
    }
}

bool MediaSoundSource::extract(std::string_view path, std::vector<std::uint8_t>& bytes) {
    std::uint32_t size = 0;
    return reader_.extract(bytes, size, path, archive_, nullptr) == 1 && size == bytes.size();
}

}  // namespace sound
