#pragma once

#include <string>
#include <vector>

#include "assets/image/canvas.hpp"

namespace assets {

// The clock and frame-rate digits: 64 x 64, a bright anti-aliased glyph with a faint halo on
// pure black. The overlay darkens the scene by the picture's brightness and then adds it, so the
// halo reads as a soft shadow round each glyph and black stays untouched.
constexpr int kDigitPictureSize = 64;

struct DigitPicture {
    std::string fileName;  // "digit_0.jpg" ... "digit_ddot.jpg"
    char glyph = 0;        // the character drawn
    Canvas picture;
};

// All fifteen, in the order 0-9, A, M, P, dot, colon.
std::vector<DigitPicture> makeDigitPictures();

// One digit picture; a character without a glyph gives a black picture.
Canvas paintDigit(char glyph);

}  // namespace assets
