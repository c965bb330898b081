#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gfx/device.hpp"
#include "render/buffer_pool.hpp"
#include "render/device_host.hpp"
#include "render/texture_manager.hpp"

namespace render {

// Cell sizes and corners in viewport units (0..1 across the viewport).
struct OverlayLayout {
    float digitHeight = 0.048f;
    float digitWidth = 0.037f;
    float advance = 1.0f;  // step between characters, as a factor of digitWidth
    float clockX = 0.7f;
    float clockY = 0.92f;
    float fpsX = 0.01f;
    float fpsY = 0.01f;
};

// What an application without a scene starts with, and what the scene's setDefaults sets.
constexpr OverlayLayout kBaseOverlayLayout{0.048f, 0.037f, 1.0f, 0.7f, 0.92f, 0.01f, 0.01f};
constexpr OverlayLayout kSceneOverlayLayout{0.06375f, 0.047f, 0.79f, 0.69f, 0.92f, 0.01f, 0.01f};

struct DigitColour {
    std::uint8_t red = 255;
    std::uint8_t green = 255;
    std::uint8_t blue = 255;
};

// Indices 0..9 the digits, 10 the colon, 11 the dot, 12 'A', 13 'M', 14 'P'.
constexpr std::size_t kDigitCount = 15;
using DigitSet = std::array<TextureRef, kDigitCount>;
extern const std::array<const char*, kDigitCount> kDigitNames;
constexpr int kColonDigit = 10;
constexpr int kDotDigit = 11;
constexpr int kLetterA = 12;
constexpr int kLetterM = 13;
constexpr int kLetterP = 14;

// The archives' fixed password; no entry is encrypted, so it is never consulted.
constexpr const char* kArchivePassword = "Gravemoor";

// One character cell: which digit picture, at which top-left corner.
struct OverlayCell {
    int digit = 0;
    float x = 0.0f;
    float y = 0.0f;
    bool operator==(const OverlayCell&) const = default;
};

// The clock's cells for an "HH:MM:SS" text, in the 24-hour or the 12-hour form (which moves two
// cells left, shows no leading 0 of the hour and adds AM or PM).
std::vector<OverlayCell> clockCells(std::string_view timeText, bool clock24h, const OverlayLayout& layout);
// The frames-per-second figure's cells ("%i"; a minus sign shows the dot).
std::vector<OverlayCell> frameRateCells(std::int32_t framesPerSecond, const OverlayLayout& layout);

// The local time of day as "HH:MM:SS".
std::string localTimeText();

struct OverlayState {
    VertexBufferHandle overlayQuad = kNoBuffer;
    DigitSet digits{};
    OverlayLayout layout = kBaseOverlayLayout;
    DigitColour colour;
};

struct OverlayOptions {
    bool showTime = true;
    bool showFps = false;
    bool clock24h = true;
    std::int32_t framesPerSecond = 0;
    std::string timeText;  // "HH:MM:SS"
};

// The clock and the frame rate over the frame: two passes per cell from the shared quad.
void drawOverlays(gfx::Device& device, BufferPool& pool, TextureManager& textures, const OverlayState& state,
                  const OverlayOptions& options);

// The fifteen digit pictures from archive 452, through the texture manager.
void loadDigitTextures(DigitSet& digits, TextureManager& textures, LogSink& log);

}  // namespace render
