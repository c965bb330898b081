#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "media/media_archive.hpp"
#include "media/resources.hpp"

namespace sound {

// Where the scene's sounds come from. The saver reads its own media; tests hand in bytes of their
// own and make any piece go missing.
class SoundSource {
  public:
    virtual ~SoundSource() = default;
    // The music's bytes, which stay valid for the whole run. False when there is no music or it is empty.
    virtual bool music(const std::uint8_t*& data, std::uint32_t& size) = 0;
    // Called once before the effects are extracted.
    virtual void openEffects() = 0;
    // One effect by its archive path; false (and `bytes` empty) when it cannot be had. An entry of
    // no bytes is had: it loads as an empty sample.
    virtual bool extract(std::string_view path, std::vector<std::uint8_t>& bytes) = 0;
};

// The music is resource "SOUND" 468 in the executable; the effects are entries of archive 453.
class MediaSoundSource final : public SoundSource {
  public:
    MediaSoundSource() = default;
    // The effects from another archive in memory, which must outlive the source.
    explicit MediaSoundSource(media::ResourceView effects) : archive_(effects), ownArchive_(false) {}

    bool music(const std::uint8_t*& data, std::uint32_t& size) override;
    void openEffects() override;
    bool extract(std::string_view path, std::vector<std::uint8_t>& bytes) override;

  private:
    media::ResourceView archive_;
    bool ownArchive_ = true;
    // A reader of its own: the source may be used beside the scene's loaders, on another thread.
    media::MediaArchive reader_;
};

}  // namespace sound
