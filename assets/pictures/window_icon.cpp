#include "assets/pictures/window_icon.hpp"

#include "assets/pictures/pumpkin.hpp"

namespace assets {

Canvas paintWindowIcon() {
    constexpr int kScale = 8;
    constexpr float kSize = static_cast<float>(kWindowIconSize * kScale);
    Canvas large(kWindowIconSize * kScale, kWindowIconSize * kScale);
    // No halo: on a light panel a glow round the icon would read as a dirty smudge.
    paintPumpkin(large, {kSize * 0.5f, kSize * 0.585f}, kSize * 0.44f, 0.0f);
    return downsample(large, kScale);
}

}  // namespace assets
