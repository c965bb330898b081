#pragma once

#include <cstdint>
#include <string_view>

namespace media {

// A read-only window onto one resource linked into the executable. Plain value; never owns or
// writes the bytes. The archive reader moves `offset` while it walks an archive.
struct ResourceView {
    const std::uint8_t* data = nullptr;
    std::uint32_t size = 0;
    std::uint32_t offset = 0;
};

// The resource ids the system carries.
namespace resource_id {
constexpr std::uint32_t kDigitArchive = 452;
constexpr std::uint32_t kSceneArchive = 453;
constexpr std::uint32_t kMusic = 468;
constexpr std::uint32_t kAudioLibrary = 471;
constexpr std::uint32_t kTextTable = 474;
// The same keys in English, for every locale but German.
constexpr std::uint32_t kEnglishTextTable = 475;
constexpr std::uint32_t kLoadingPicture = 478;
constexpr std::uint32_t kLoadingCornerFirst = 479;
constexpr std::uint32_t kLoadingCornerLast = 481;
constexpr std::uint32_t kLoadingBackground = 483;
constexpr std::uint32_t kDefaultSettings = 487;
constexpr std::uint32_t kPreviewBitmap = 432;
constexpr std::uint32_t kIcon = 224;
constexpr std::uint32_t kDialogPicture = 434;
constexpr std::uint32_t kAboutPicture = 437;
}  // namespace resource_id

// Finds the resource (type, id) linked into this executable; type names compare without regard
// to ASCII case. Returns false and leaves `view` empty when there is none.
bool findResource(std::string_view type, std::uint32_t id, ResourceView& view);

// Opens the "MediaData" resource `id`: the view is cleared first and stays empty when the
// resource is missing; callers find out when an extraction from it fails.
void openMediaResource(ResourceView& view, std::uint32_t id);

}  // namespace media
