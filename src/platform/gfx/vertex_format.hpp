#pragma once

#include <cstdint>

namespace gfx {

constexpr std::int32_t kAbsent = -1;

// Where each component of a flexible vertex format sits in one vertex, in bytes.
struct VertexLayout {
    bool valid = false;
    bool pretransformed = false;  // x, y in pixels, z, reciprocal w
    std::int32_t position = kAbsent;
    std::int32_t normal = kAbsent;
    std::int32_t pointSize = kAbsent;
    std::int32_t diffuse = kAbsent;
    std::int32_t specular = kAbsent;
    std::uint32_t texCount = 0;
    std::int32_t tex[8] = {kAbsent, kAbsent, kAbsent, kAbsent, kAbsent, kAbsent, kAbsent, kAbsent};
    std::uint32_t texSize[8] = {};  // floats per set
    std::uint32_t size = 0;         // bytes of one vertex as the code describes it
};

VertexLayout decodeFvf(std::uint32_t fvf);

}  // namespace gfx
