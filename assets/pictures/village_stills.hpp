#pragma once

#include "assets/image/canvas.hpp"

namespace assets {

// The still shown in the screensaver chooser's preview pane, 152 x 112.
constexpr int kPreviewWidth = 152;
constexpr int kPreviewHeight = 112;
Canvas paintPreviewStill();

// The picture at the top right of the settings dialog, 192 x 145 (its 128 x 89 dialog-unit
// frame at the usual 1.5 x 1.625 pixels per unit).
constexpr int kDialogPictureWidth = 192;
constexpr int kDialogPictureHeight = 145;
Canvas paintDialogPicture();

}  // namespace assets
