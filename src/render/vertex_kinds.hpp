#pragma once

#include <cstdint>

namespace render {

// The system's three vertex layouts and their flexible-vertex-format codes.
constexpr std::uint32_t kScreenVertexFormat = 324;  // x, y, z, 1/w, colour, u, v
constexpr std::uint32_t kLitVertexFormat = 338;     // position, normal, colour, u, v
constexpr std::uint32_t kMeshVertexFormat = 850;    // position, normal, colour, two u, v sets, a spare

struct ScreenVertex {
    float x, y, z, rhw;
    std::uint32_t colour;
    float u, v;
};

struct LitVertex {
    float x, y, z;
    float nx, ny, nz;
    std::uint32_t colour;
    float u, v;
};

struct MeshVertex {
    float x, y, z;
    float nx, ny, nz;
    std::uint32_t colour;
    float u, v;
    float u2, v2;
    float spare[3];
};

static_assert(sizeof(ScreenVertex) == 28);
static_assert(sizeof(LitVertex) == 36);
static_assert(sizeof(MeshVertex) == 56);

// Bytes per vertex of the three codes; 0 for any other.
constexpr std::uint32_t strideOf(std::uint32_t format) {
    switch (format) {
        case kScreenVertexFormat:
            return sizeof(ScreenVertex);
        case kLitVertexFormat:
            return sizeof(LitVertex);
        case kMeshVertexFormat:
            return sizeof(MeshVertex);
        default:
            return 0;
    }
}

}  // namespace render
