/*
 * Turns a flexible vertex format code into byte offsets, and a primitive count into the number of
 * vertices it draws. The decoder adds each component's size to a running offset, so the order of
 * its tests is the memory layout itself and must not change. The two functions share no state.
 */
#include "platform/gfx/vertex_format.hpp"

#include "platform/gfx/device.hpp"
#include "platform/gfx/types.hpp"

namespace gfx {

VertexLayout decodeFvf(std::uint32_t fvf) {
    VertexLayout l;
    std::uint32_t offset = 0;
    const std::uint32_t position = fvf & Fvf::PositionMask;
    switch (position) {
        case Fvf::Xyz:
            l.position = 0;
            offset = 12;
            break;
        case Fvf::XyzRhw:
            l.position = 0;
            l.pretransformed = true;
            offset = 16;
            break;
        case 0x006:
        case 0x008:
        case 0x00A:
        case 0x00C:
        case 0x00E:
            // Position followed by one to five blend weights, which nothing here reads.
            l.position = 0;
            // Each step of 2 above 0x004 adds one four-byte weight: 0x006 gives 16, 0x00E gives
            // 32.
            offset = 12 + 4 * ((position - 0x004) / 2);
            break;
        default:
            return l;  // no position: nothing can be drawn
    }
    if (fvf & Fvf::Normal) {
        l.normal = static_cast<std::int32_t>(offset);
        offset += 12;
    }
    if (fvf & Fvf::PSize) {
        l.pointSize = static_cast<std::int32_t>(offset);
        offset += 4;
    }
    if (fvf & Fvf::Diffuse) {
        l.diffuse = static_cast<std::int32_t>(offset);
        offset += 4;
    }
    if (fvf & Fvf::Specular) {
        l.specular = static_cast<std::int32_t>(offset);
        offset += 4;
    }
    l.texCount = (fvf & Fvf::TexCountMask) >> Fvf::TexCountShift;
    // The layout has room for eight sets; a larger count returns a fresh, invalid layout instead
    // of the offsets found so far.
    if (l.texCount > 8) {
        return VertexLayout{};
    }
    for (std::uint32_t i = 0; i < l.texCount; ++i) {
        static constexpr std::uint32_t kFloats[4] = {2, 3, 4, 1};
        // Two bits per set, starting at bit 16. The codes are not in numeric order: 0 means two
        // floats and 3 means one.
        l.texSize[i] = kFloats[(fvf >> (16 + 2 * i)) & 3];
        l.tex[i] = static_cast<std::int32_t>(offset);
        offset += 4 * l.texSize[i];
    }
    l.size = offset;
    l.valid = true;
    return l;
}

std::uint32_t vertexCountOf(PrimitiveType type, std::uint32_t n) {
    switch (type) {
        case PrimitiveType::PointList:
            return n;
        case PrimitiveType::LineList:
            return 2 * n;
        case PrimitiveType::LineStrip:
            // Neighbouring lines share a vertex, so 4 lines need 5; without the test, zero lines
            // would ask for one vertex.
            return n == 0 ? 0 : n + 1;
        case PrimitiveType::TriangleList:
            return 3 * n;
        case PrimitiveType::TriangleStrip:
        case PrimitiveType::TriangleFan:
            return n == 0 ? 0 : n + 2;
    }
    return 0;
}

}  // namespace gfx
