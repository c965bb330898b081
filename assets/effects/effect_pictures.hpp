#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "assets/image/canvas.hpp"

namespace assets::effects {

struct EffectPicture {
    std::string path;  // in the scene archive, "/" between folders: "Texture/Smoke.tga"
    std::vector<std::uint8_t> bytes;
    Canvas preview;  // what the file holds, to look at
};

// Every picture the effects ship: the smoke and fog puffs, the skull flame, the four sparks, the
// five eye frames and the skull's eye glow. The same bytes on every run.
std::vector<EffectPicture> effectPictures();

}  // namespace assets::effects
