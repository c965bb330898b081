#pragma once

#include <cstdint>

#include "assets/models/mesh.hpp"

namespace assets::models {

// Every vertex of `m` shared between two bones: wholly `a` at towardB <= 0, wholly `b` at >= 1.
// For rigid parts (feathers, plates) that should bend as one between two joints.
void bindBlend(Mesh& m, std::uint32_t a, std::uint32_t b, float towardB);

// Each vertex weighted between `a` and `b` by `towardB(position)`, clamped to 0..1.
template <typename F>
void bindBlendBy(Mesh& m, std::uint32_t a, std::uint32_t b, F&& towardB);

// Hermite ease of t clamped to 0..1.
float smooth01(float t);

template <typename F>
void bindBlendBy(Mesh& m, std::uint32_t a, std::uint32_t b, F&& towardB) {
    m.weights.resize(m.positions.size());
    for (std::size_t i = 0; i < m.positions.size(); ++i) {
        const float k = towardB(m.positions[i]);
        if (k <= 0.0f) {
            m.weights[i] = {{a, 1.0f}};
        } else if (k >= 1.0f) {
            m.weights[i] = {{b, 1.0f}};
        } else {
            m.weights[i] = {{a, 1.0f - k}, {b, k}};
        }
    }
}

}  // namespace assets::models
