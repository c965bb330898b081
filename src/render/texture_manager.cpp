/*
 * Hands out numbered texture slots and fills them later. createFromMemory reserves a slot and
 * submits a job that reads the disk cache or prepares the picture; finish then uploads the result
 * to the device. Binding and releasing first wait for all pending jobs, so a slot is settled by
 * the time it is used. initialise has to supply a device beforehand, and that device is kept as a
 * plain pointer, so it must outlive its use here.
 */
#include "render/texture_manager.hpp"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <optional>
#include <string>

#include "platform/gfx/format_info.hpp"
#include "platform/gfx/texture_loader.hpp"
#include "platform/message_box.hpp"
#include "render/texture_cache.hpp"
#include "render/texture_preparation.hpp"

namespace render {

// Built on the first call and shared by all callers; C++ makes this initialisation thread-safe.
TextureManager& textureManager() {
    static TextureManager manager;
    return manager;
}

// Clears the whole field because sharedSlot compares whole arrays, where leftover bytes would make
// equal names differ. Longer text is cut so that the last byte stays zero.
void setText(std::array<char, kTextureNameLength>& field, std::string_view text) {
    field.fill('\0');
    const std::size_t n = std::min(text.size(), kTextureNameLength - 1);
    std::memcpy(field.data(), text.data(), n);
}

void TextureManager::initialise(const gfx::Driver* driver, gfx::Device* device, gfx::Format backBufferFormat,
                                gfx::WindowHandle ownerWindow, std::function<void()> hideCursor) {
    if (device == nullptr) {
        return;
    }
    ownerWindow_ = ownerWindow;
    hideCursor_ = std::move(hideCursor);
    device_ = device;
    gfx::Caps caps;
    device->getDeviceCaps(caps);
    maxTextureWidth_ = caps.maxTextureWidth;
    // Without a driver no format is accepted, which leaves R5G6B5 as the fallback and Unknown as
    // the compressed format.
    auto accepted = [&](gfx::Format f) {
        return driver != nullptr &&
               gfx::succeeded(driver->checkDeviceFormat(0, gfx::DeviceType::Hal, backBufferFormat, 0,
                                                        gfx::ResourceType::Texture, f));
    };
    fallbackFormat_ = accepted(gfx::Format::A1R5G5B5) ? gfx::Format::A1R5G5B5 : gfx::Format::R5G6B5;
    compressedFormat_ = gfx::Format::Unknown;
    // The first accepted format wins: if Dxt5 and Dxt4 are refused but Dxt1 and Dxt3 are accepted,
    // Dxt1 is used.
    for (gfx::Format f :
         {gfx::Format::Dxt5, gfx::Format::Dxt4, gfx::Format::Dxt1, gfx::Format::Dxt2, gfx::Format::Dxt3}) {
        if (accepted(f)) {
            compressedFormat_ = f;
            break;
        }
    }
}

TextureManager::TextureManager() = default;

void TextureManager::setCacheDirectory(std::string directory) {
    // Submitted jobs hold their own shared pointer, so replacing the cache leaves the old one
    // alive until they are done.
    cache_ = directory.empty() ? nullptr : std::make_shared<const TextureCache>(std::move(directory));
    // A second's slack for file systems that keep coarse times.
    cacheSince_ = std::filesystem::file_time_type::clock::now() - std::chrono::seconds(1);
}

void TextureManager::trimCache() const {
    if (cache_ != nullptr) {
        cache_->trim(kTextureCacheBudget, cacheSince_);
    }
}
TextureManager::~TextureManager() = default;

// Returns before the texture exists: the reference carries only the slot number and the names. The
// bytes are copied, so the caller need not keep them.
TextureRef TextureManager::createFromMemory(const std::uint8_t* bytes, std::size_t size,
                                            std::string_view name, std::string_view folder, bool share) {
    TextureRef result;
    setText(result.name, name);
    setText(result.folder, folder);
    if (device_ == nullptr) {
        return result;
    }
    if (share) {
        // A match returns the earlier slot and ignores the new bytes, so the names alone decide
        // what counts as the same picture.
        const std::int32_t shared = sharedSlot(result.nameText(), result.folderText());
        if (shared >= 0) {
            result.index = shared;
            return result;
        }
    }
    if (count_ >= kMaxTextures) {
        return result;  // every slot is taken: no texture
    }
    // The slot is reserved now and serves as the job's tag, by which finish finds it again.
    const std::int32_t index = count_++;
    Entry& e = (*entries_)[static_cast<std::size_t>(index)];
    e.texture.reset();
    e.name = result.name;
    e.folder = result.folder;
    e.loaded = false;

    gfx::Caps caps;
    device_->getDeviceCaps(caps);
    std::vector<std::uint8_t> copy;
    if (bytes != nullptr) {
        copy.assign(bytes, bytes + size);
    }
    // The job captures the format, caps and cache by value and not the manager, so a later
    // initialise cannot change a job already submitted.
    const gfx::Format format = compressedFormat_;
    if (!preparation_) {
        preparation_ = std::make_unique<TexturePreparation>();
    }
    // Compressing is the costly step, so only compressed textures are kept for the next run.
    std::shared_ptr<const TextureCache> cache = gfx::isCompressedFormat(format) ? cache_ : nullptr;
    preparation_->submit(index, std::move(copy),
                         [format, caps, cache](const std::vector<std::uint8_t>& picture) {
                             const std::uint8_t* data = picture.empty() ? nullptr : picture.data();
                             if (cache) {
                                 if (std::optional<gfx::PreparedTexture> kept =
                                         cache->load(data, picture.size(), format, caps)) {
                                     return std::move(*kept);
                                 }
                             }
                             gfx::PreparedTexture made = gfx::prepareTextureFromFileInMemory(
                                 data, picture.size(), gfx::kFromFile, gfx::kFromFile, 0, format, 0, caps);
                             if (cache) {
                                 cache->store(data, picture.size(), format, caps, made);
                             }
                             return made;
                         });
    // Uploads whatever is ready at this moment, which may be pictures from earlier calls and need
    // not include this one.
    preparation_->takeReady(
        [this](std::int32_t tag, const gfx::PreparedTexture& prepared,
               const std::vector<std::uint8_t>& picture) { finish(tag, prepared, picture); });
    result.index = index;
    return result;
}

std::int32_t TextureManager::sharedSlot(std::string_view name, std::string_view folder) const {
    if (device_ == nullptr) {
        return -1;
    }
    // Compared as the slots keep them: cut to the field's length.
    std::array<char, kTextureNameLength> n{};
    std::array<char, kTextureNameLength> f{};
    setText(n, name);
    setText(f, folder);
    // The lowest matching slot wins when a name was loaded more than once without sharing.
    for (std::int32_t i = 0; i < count_; ++i) {
        const Entry& e = (*entries_)[static_cast<std::size_t>(i)];
        if (e.name == n && e.folder == f) {
            return i;
        }
    }
    return -1;
}

// Takes in every outstanding job and then drops the preparation object; the next createFromMemory
// makes a new one. It can be const because the slots are reached through a pointer.
void TextureManager::finishPending() const {
    if (!preparation_) {
        return;
    }
    preparation_->takeAll(
        [this](std::int32_t tag, const gfx::PreparedTexture& prepared,
               const std::vector<std::uint8_t>& picture) { finish(tag, prepared, picture); });
    preparation_.reset();
}

void TextureManager::finish(std::int32_t index, const gfx::PreparedTexture& prepared,
                            const std::vector<std::uint8_t>& bytes) const {
    Entry& e = (*entries_)[static_cast<std::size_t>(index)];
    if (device_ == nullptr) {
        return;
    }
    gfx::Result r = gfx::uploadPreparedTexture(*device_, prepared, 0, gfx::Pool::Managed, e.texture);
    if (gfx::failed(r)) {
        // What the device cannot take as the file has it, it may take small and in 16 bits.
        const std::uint32_t s = std::min<std::uint32_t>(256, maxTextureWidth_);
        r = gfx::createTextureFromFileInMemoryEx(
            *device_, bytes.empty() ? nullptr : bytes.data(), bytes.size(), s, s, 0, 0, fallbackFormat_,
            gfx::Pool::Managed, gfx::kDefault, gfx::kDefault, 0, nullptr, e.texture);
    }
    if (gfx::succeeded(r)) {
        e.loaded = true;
        return;
    }
    // The slot keeps its number but stays empty and not loaded, so references to it remain valid.
    e.texture.reset();
    showWarning(index, r);
}

void TextureManager::showWarning(std::int32_t index, gfx::Result r) const {
    const std::string shown((*entries_)[static_cast<std::size_t>(index)].name.data());
    const std::string text =
        r == gfx::kErrOutOfVideoMemory
            ? "Not enought video memory to load " + shown + ". There why some objects will be white color."
            : "Texture " + shown + " not loaded. There why some objects will be white color.";
    platform::showMessageBox(text, "Warning!", platform::MessageBoxIcon::Warning, ownerWindow_);
    // Runs after the message box call has returned, and only if initialise was given a callback.
    if (hideCursor_) {
        hideCursor_();
    }
}

// The first call after loading may wait for all pending pictures. Index -1 unbinds the stage,
// while an index outside the used slots, or a slot with a stage above 7, leaves the binding as it
// was.
void TextureManager::apply(std::uint32_t stage, const TextureRef& ref) {
    if (device_ == nullptr) {
        return;
    }
    finishPending();
    if (ref.index == -1) {
        device_->setTexture(stage, nullptr);
        return;
    }
    if (ref.index >= 0 && ref.index < count_ && stage < 8) {
        device_->setTexture(stage, (*entries_)[static_cast<std::size_t>(ref.index)].texture);
    }
}

void TextureManager::releaseAll() {
    // Pending jobs are taken in first; otherwise one could fill its slot after the release.
    finishPending();
    for (std::int32_t i = 0; i < count_; ++i) {
        Entry& e = (*entries_)[static_cast<std::size_t>(i)];
        if (e.texture && e.loaded) {
            e.texture.reset();
            e.loaded = false;
        }
    }
}

}  // namespace render
