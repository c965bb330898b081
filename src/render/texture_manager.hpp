#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gfx/device.hpp"
#include "platform/gfx/driver.hpp"
#include "platform/gfx/texture_loader.hpp"

namespace render {

class TexturePreparation;
class TextureCache;

constexpr std::size_t kTextureNameLength = 128;  // including the terminating NUL
constexpr std::int32_t kMaxTextures = 1000;

// A handle to a texture of the manager, copied by value: the image's name, its folder, and the
// slot (-1 for none).
struct TextureRef {
    std::array<char, kTextureNameLength> name{};
    std::array<char, kTextureNameLength> folder{};
    std::int32_t index = -1;

    std::string_view nameText() const { return name.data(); }
    std::string_view folderText() const { return folder.data(); }
};

// Copies up to 127 bytes and terminates.
void setText(std::array<char, kTextureNameLength>& field, std::string_view text);

// The one owner of the system's textures: made once from image bytes, shared by name on request,
// bound to stages by handle, released at shutdown.
class TextureManager {
  public:
    struct Entry {
        gfx::TexturePtr texture;
        std::array<char, kTextureNameLength> name{};
        std::array<char, kTextureNameLength> folder{};
        bool loaded = false;
    };

    // Reads the maximum texture width, the 16-bit fallback format and the first DXT format the
    // hardware takes. `ownerWindow` owns the warning boxes; `hideCursor` runs after each one.
    void initialise(const gfx::Driver* driver, gfx::Device* device, gfx::Format backBufferFormat,
                    gfx::WindowHandle ownerWindow, std::function<void()> hideCursor = {});

    // Takes the slot at once; the picture is prepared on a worker and becomes the slot's texture
    // in the order asked for, on this thread, by the next call here or by finishPending.
    // Keeps the compressed textures made in `directory` for the next run (empty: keeps none).
    void setCacheDirectory(std::string directory);
    // Keeps the cache within its budget, sparing what this run has read or written.
    void trimCache() const;

    TextureRef createFromMemory(const std::uint8_t* bytes, std::size_t size, std::string_view name,
                                std::string_view folder, bool share);
    // The slot a shared createFromMemory of this name and folder would hand out without making
    // anything, or -1: a caller may then skip getting the bytes at all.
    std::int32_t sharedSlot(std::string_view name, std::string_view folder) const;
    // Makes the textures of every slot asked for so far, showing the warning of each that fails
    // in slot order, and lets the workers go.
    void finishPending() const;
    ~TextureManager();
    TextureManager();
    TextureManager(const TextureManager&) = delete;
    TextureManager& operator=(const TextureManager&) = delete;
    void apply(std::uint32_t stage, const TextureRef& ref);
    void releaseAll();
    // Forgets the device after releaseAll, so nothing reaches a device that is gone.
    void detach() { device_ = nullptr; }

    gfx::Format compressedFormat() const { return compressedFormat_; }
    gfx::Format fallbackFormat() const { return fallbackFormat_; }
    std::uint32_t maxTextureWidth() const { return maxTextureWidth_; }
    std::int32_t count() const { return count_; }
    const Entry* entry(std::int32_t index) const {
        finishPending();
        return index >= 0 && index < count_ ? &(*entries_)[static_cast<std::size_t>(index)] : nullptr;
    }
    gfx::Device* device() const { return device_; }

  private:
    // Where the picture of slot `index` became (or failed to become) its texture.
    void finish(std::int32_t index, const gfx::PreparedTexture& prepared,
                const std::vector<std::uint8_t>& bytes) const;
    void showWarning(std::int32_t index, gfx::Result r) const;

    gfx::Format compressedFormat_ = gfx::Format::Unknown;
    gfx::Format fallbackFormat_ = gfx::Format::R5G6B5;
    std::uint32_t maxTextureWidth_ = 0;
    std::int32_t count_ = 0;
    std::unique_ptr<std::array<Entry, kMaxTextures>> entries_ =
        std::make_unique<std::array<Entry, kMaxTextures>>();
    gfx::WindowHandle ownerWindow_ = nullptr;
    std::function<void()> hideCursor_;
    gfx::Device* device_ = nullptr;
    // Jobs asked for and not yet taken; made on the first one, gone when they are all taken. Whether
    // they are taken yet is not seen from outside, so a const look at a slot may take them.
    mutable std::unique_ptr<TexturePreparation> preparation_;
    std::shared_ptr<const TextureCache> cache_;
    std::filesystem::file_time_type cacheSince_;
};

// The one manager the system shares.
TextureManager& textureManager();

}  // namespace render
