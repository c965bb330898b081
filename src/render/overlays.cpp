/*
 * Draws the clock and the frame rate as rows of digit pictures over the frame. clockCells and
 * frameRateCells turn text into cells, each a picture index and a position, without touching the
 * device; drawOverlays sets the shared states, binds the quad once and hands each cell to
 * drawCell. loadDigitTextures fills the digit set beforehand in the order of kDigitNames, since a
 * cell's index picks directly from that set.
 */
#include "render/overlays.hpp"

#include <cstdio>
#include <ctime>
#include <vector>

#include "media/media_archive.hpp"
#include "media/resources.hpp"
#include "render/vertex_kinds.hpp"

namespace render {

// The order is tied to kColonDigit, kDotDigit and the letter constants: moving a name here changes
// which picture they select.
const std::array<const char*, kDigitCount> kDigitNames = {
    "digit_0.JPG",    "digit_1.JPG",   "digit_2.JPG", "digit_3.JPG", "digit_4.JPG",
    "digit_5.JPG",    "digit_6.JPG",   "digit_7.JPG", "digit_8.JPG", "digit_9.JPG",
    "digit_ddot.JPG", "digit_dot.JPG", "digit_A.JPG", "digit_M.JPG", "digit_P.JPG",
};

namespace {

// The colon follows '9' in ASCII, so ':' - '0' is 10, the colon's picture. Characters below '0',
// such as '-' and '.', become the dot; a letter such as 'A' gives 17, which drawCell skips.
int digitOf(char c) {
    return c < '0' ? kDotDigit : c - '0';
}

void drawCell(gfx::Device& device, BufferPool& pool, TextureManager& textures, const OverlayState& state,
              const OverlayCell& cell) {
    // Characters outside the fifteen pictures have no cell.
    if (cell.digit < 0 || cell.digit >= static_cast<int>(kDigitCount)) {
        return;
    }
    const OverlayLayout& l = state.layout;
    textures.apply(0, state.digits[static_cast<std::size_t>(cell.digit)]);
    // Dark pass: the background is darkened where the picture is bright, over a cell 7 percent larger.
    device.setRenderState(gfx::RenderState::SrcBlend, gfx::Blend::Zero);
    device.setRenderState(gfx::RenderState::DestBlend, gfx::Blend::InvSrcColor);
    pool.fillScreenQuad(state.overlayQuad, cell.x, cell.y, 1.07f * l.digitWidth, 1.07f * l.digitHeight,
                        0xFFFFFFFF, 0.0f, 0.0f, 1.0f, 1.0f);
    device.drawPrimitive(gfx::PrimitiveType::TriangleStrip, 0, 2);
    // Light pass: the digit added on top in its colour.
    device.setRenderState(gfx::RenderState::SrcBlend, gfx::Blend::SrcAlpha);
    device.setRenderState(gfx::RenderState::DestBlend, gfx::Blend::One);
    // Packs an opaque ARGB value: red 255, green 128, blue 0 gives 0xFFFF8000.
    const std::uint32_t colour =
        0xFF000000u + state.colour.red * 65536u + state.colour.green * 256u + state.colour.blue;
    pool.fillScreenQuad(state.overlayQuad, cell.x, cell.y, l.digitWidth, l.digitHeight, colour, 0.0f, 0.0f,
                        1.0f, 1.0f);
    device.drawPrimitive(gfx::PrimitiveType::TriangleStrip, 0, 2);
}

}  // namespace

std::vector<OverlayCell> clockCells(std::string_view text, bool clock24h, const OverlayLayout& l) {
    std::vector<OverlayCell> cells;
    // The code below reads eight characters, so a shorter text gives no cells.
    if (text.size() < 8) {
        return cells;
    }
    const float step = l.digitWidth * l.advance;
    if (clock24h) {
        for (int i = 0; i < 8; ++i) {
            cells.push_back(
                OverlayCell{digitOf(text[static_cast<std::size_t>(i)]), l.clockX + i * step, l.clockY});
        }
        return cells;
    }
    // This form has ten columns instead of eight: starting two steps earlier puts the final M at
    // clockX + 7 steps, the same place as the last digit of the 24-hour form.
    const float x0 = l.clockX - 2.0f * step;
    int h = (text[0] - '0') * 10 + (text[1] - '0');
    bool morning = false;
    int t = 0;
    int u = 0;
    // t and u are the tens and units of the 12-hour figure: 15 gives 0 and 3, 23 gives 1 and 1, 12
    // stays 12 PM, and 0 becomes 12 AM.
    if (h >= 12) {
        if (h != 12) {
            h -= 12;
        }
        t = h < 10 ? 0 : 1;
        u = h < 10 ? h : h - 10;
    } else if (h == 0) {
        morning = true;
        t = 1;
        u = 2;
    } else {
        morning = true;
        t = text[0] - '0';
        u = text[1] - '0';
    }
    // A zero tens digit leaves its column empty, and the units stay in the second column.
    if (t != 0) {
        cells.push_back(OverlayCell{t, x0, l.clockY});
    }
    cells.push_back(OverlayCell{u, x0 + step, l.clockY});
    for (int i = 2; i < 8; ++i) {
        cells.push_back(OverlayCell{digitOf(text[static_cast<std::size_t>(i)]), x0 + i * step, l.clockY});
    }
    cells.push_back(OverlayCell{morning ? kLetterA : kLetterP, x0 + 8 * step, l.clockY});
    cells.push_back(OverlayCell{kLetterM, x0 + 9 * step, l.clockY});
    return cells;
}

std::vector<OverlayCell> frameRateCells(std::int32_t framesPerSecond, const OverlayLayout& l) {
    char text[16];
    std::snprintf(text, sizeof text, "%i", static_cast<int>(framesPerSecond));
    std::vector<OverlayCell> cells;
    for (int i = 0; text[i] != '\0'; ++i) {
        cells.push_back(OverlayCell{digitOf(text[i]), l.fpsX + i * l.digitWidth * l.advance, l.fpsY});
    }
    return cells;
}

std::string localTimeText() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[16];
    std::strftime(text, sizeof text, "%H:%M:%S", &local);
    return text;
}

void drawOverlays(gfx::Device& device, BufferPool& pool, TextureManager& textures, const OverlayState& state,
                  const OverlayOptions& options) {
    device.setRenderState(gfx::RenderState::ZEnable, gfx::ZBuffer::False);
    device.setRenderState(gfx::RenderState::AlphaBlendEnable, 1);
    device.setTexture(0, nullptr);
    device.setRenderState(gfx::RenderState::AlphaRef, 0);
    // Bound once for all cells: drawCell refills this same buffer but does not bind it.
    pool.bindVertices(0, state.overlayQuad);
    if (options.showTime) {
        for (const OverlayCell& cell : clockCells(options.timeText, options.clock24h, state.layout)) {
            drawCell(device, pool, textures, state, cell);
        }
    }
    if (options.showFps) {
        for (const OverlayCell& cell : frameRateCells(options.framesPerSecond, state.layout)) {
            drawCell(device, pool, textures, state, cell);
        }
    }
    // These are fixed values, not the ones found on entry; the blend factors stay as the last cell
    // set them.
    device.setRenderState(gfx::RenderState::ZEnable, gfx::ZBuffer::True);
    device.setRenderState(gfx::RenderState::AlphaBlendEnable, 0);
}

void loadDigitTextures(DigitSet& digits, TextureManager& textures, LogSink& log) {
    media::ResourceView archive;
    media::openMediaResource(archive, media::resource_id::kDigitArchive);
    for (std::size_t i = 0; i < kDigitCount; ++i) {
        const std::string name = kDigitNames[i];
        std::vector<std::uint8_t> bytes;
        std::uint32_t size = 0;
        if (media::mediaArchive().extract(bytes, size, "Digits\\" + name, archive, kArchivePassword) == 1) {
            digits[i] = textures.createFromMemory(bytes.data(), size, name, "Digits\\", true);
        } else {
            // The default index of -1 makes apply unbind the stage for this character.
            digits[i] = TextureRef{};
        }
    }
    log.write("Load Digit textures complete");
}

}  // namespace render
