#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/gfx/texture_loader.hpp"

namespace render {

// Compressed textures kept on disk between runs, so that a picture is compressed once and not at
// every start. An entry is found by the picture's bytes and what was asked of them (format and
// size limit); what is read back is checked whole (its own check value, the key it repeats, every
// level's size) and anything that does not match is ignored and made again. Safe to use from
// several threads and processes at once: an entry is written aside and renamed into place.
class TextureCache {
  public:
    // `directory` empty: no cache (every look-up misses, nothing is stored).
    explicit TextureCache(std::string directory) : directory_(std::move(directory)) {}

    std::optional<gfx::PreparedTexture> load(const std::uint8_t* bytes, std::size_t size, gfx::Format format,
                                             const gfx::Caps& caps) const;
    void store(const std::uint8_t* bytes, std::size_t size, gfx::Format format, const gfx::Caps& caps,
               const gfx::PreparedTexture& prepared) const;

    // Keeps the folder within `budgetBytes`: entries not read or written for the longest go first,
    // but none read or written since `since` (this run's, or a run's beside it); files left aside
    // by a write that never finished go once they are an hour old. Only this cache's own files are
    // touched, never a folder, a link or anything else found there. Returns the bytes that stay.
    std::uintmax_t trim(std::uintmax_t budgetBytes, std::filesystem::file_time_type since) const;

    // Where an entry for these bytes lives.
    std::string pathFor(const std::uint8_t* bytes, std::size_t size, gfx::Format format,
                        const gfx::Caps& caps) const;
    const std::string& directory() const { return directory_; }

  private:
    std::string directory_;
};

// What the cache may hold: a few sets of the scene's compressed pictures (one set is about 18 MB).
inline constexpr std::uintmax_t kTextureCacheBudget = 64ull << 20;

// $XDG_CACHE_HOME/gravemoor, or ~/.cache/gravemoor without it.
std::string defaultTextureCacheDirectory();

}  // namespace render
