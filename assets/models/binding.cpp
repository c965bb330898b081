/*
 * Shares a whole part between two bones at one fixed ratio, and supplies the easing curve used for
 * gradual blends.
 */
#include "assets/models/binding.hpp"

#include <algorithm>

namespace assets::models {

void bindBlend(Mesh& m, std::uint32_t a, std::uint32_t b, float towardB) {
    // Walks the existing weight entries, so these must already be there, one per vertex.
    for (auto& w : m.weights) {
        if (towardB <= 0.0f) {
            w = {{a, 1.0f}};
        } else if (towardB >= 1.0f) {
            w = {{b, 1.0f}};
        } else {
            w = {{a, 1.0f - towardB}, {b, towardB}};
        }
    }
}

float smooth01(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

}  // namespace assets::models
