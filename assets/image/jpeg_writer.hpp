#pragma once

#include <cstdint>
#include <vector>

#include "assets/image/canvas.hpp"

namespace assets {

struct JpegOptions {
    int quality = 92;
    bool fullChroma = true;  // 4:4:4; false halves the colour resolution (4:2:0) for large photos
};

// Baseline (not progressive) JFIF with the integer DCT, so the bytes depend only on the picture
// and the options. Alpha is dropped (composited over black). Empty on failure.
std::vector<std::uint8_t> encodeJpeg(const Canvas& canvas, const JpegOptions& options = {});

}  // namespace assets
