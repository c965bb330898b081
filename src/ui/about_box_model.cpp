/*
 * Builds the About box's words from three table entries: the caption, the OK label and a credit
 * text whose pieces fill the lines from the top.
 */
#include "ui/about_box_model.hpp"

#include <vector>

namespace ui {

AboutBoxTexts aboutBoxTexts(const media::TextTable& texts) {
    AboutBoxTexts about;
    about.caption = texts.lookupText("about");
    about.okText = texts.lookupText("ok");
    const std::vector<std::string> pieces =
        media::splitText(texts.lookupText("about_window_text"), about.lines.size());
    for (std::size_t i = 0; i < about.lines.size() && i < pieces.size(); ++i) {
        about.lines[i] = pieces[i];
    }
    return about;
}

}  // namespace ui
