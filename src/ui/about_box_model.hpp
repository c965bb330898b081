#pragma once

#include <array>
#include <string>

#include "media/text_table.hpp"
#include "ui/control_ids.hpp"

namespace ui {

// The About box's words (Windows-1252 bytes of the text table).
struct AboutBoxTexts {
    std::string caption;
    std::string okText;
    // The credit text cut at every '%': line i shows piece i; text after the seventh piece is
    // dropped and missing pieces leave their line empty.
    std::array<std::string, control_id::kAboutLineCount> lines;
};

AboutBoxTexts aboutBoxTexts(const media::TextTable& texts);

// OK ends the box with 1; Cancel and the close box with 2.
inline constexpr int kAboutOk = 1;
inline constexpr int kAboutCancel = 2;

}  // namespace ui
