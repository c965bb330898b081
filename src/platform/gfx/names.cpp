/*
 * Turns graphics enums and state values into text for logs. Render and stage states take their
 * names from the shared state table through findRow, formats from a table here, and transforms and
 * primitive types from switches. A value with no entry falls through to its decimal number, so
 * callers need no error path. valueText uses the same table row to decide how a raw 32-bit value
 * is printed.
 */
#include "platform/gfx/names.hpp"

#include <cstdio>
#include <utility>

#include "platform/gfx/state_table.hpp"

namespace gfx {

namespace {

// One table row; the name points at a string literal, so nothing is owned or freed.
template <typename E>
struct Named {
    E value;
    const char* name;
};

// Order does not matter, since lookUp compares entry by entry. A format left out still prints, but
// as a number.
constexpr Named<Format> kFormatNames[] = {
    {Format::Unknown, "D3DFMT_UNKNOWN"},
    {Format::R8G8B8, "D3DFMT_R8G8B8"},
    {Format::A8R8G8B8, "D3DFMT_A8R8G8B8"},
    {Format::X8R8G8B8, "D3DFMT_X8R8G8B8"},
    {Format::R5G6B5, "D3DFMT_R5G6B5"},
    {Format::X1R5G5B5, "D3DFMT_X1R5G5B5"},
    {Format::A1R5G5B5, "D3DFMT_A1R5G5B5"},
    {Format::A4R4G4B4, "D3DFMT_A4R4G4B4"},
    {Format::A8, "D3DFMT_A8"},
    {Format::D16Lockable, "D3DFMT_D16_LOCKABLE"},
    {Format::D32, "D3DFMT_D32"},
    {Format::D15S1, "D3DFMT_D15S1"},
    {Format::D24S8, "D3DFMT_D24S8"},
    {Format::D24X8, "D3DFMT_D24X8"},
    {Format::D24X4S4, "D3DFMT_D24X4S4"},
    {Format::D16, "D3DFMT_D16"},
    {Format::Index16, "D3DFMT_INDEX16"},
    {Format::Index32, "D3DFMT_INDEX32"},
    {Format::Dxt1, "D3DFMT_DXT1"},
    {Format::Dxt2, "D3DFMT_DXT2"},
    {Format::Dxt3, "D3DFMT_DXT3"},
    {Format::Dxt4, "D3DFMT_DXT4"},
    {Format::Dxt5, "D3DFMT_DXT5"},
};

// The table's length is deduced from the array, so adding a row needs no other change. The first
// match wins.
template <typename E, std::size_t N>
std::string lookUp(const Named<E> (&table)[N], E value) {
    for (const auto& entry : table) {
        if (entry.value == value) {
            return entry.name;
        }
    }
    return std::to_string(static_cast<std::uint32_t>(value));
}

}  // namespace

std::string nameOf(RenderState state) {
    const RenderStateRow* row = findRow(state);
    return row != nullptr ? std::string(row->name) : std::to_string(static_cast<std::uint32_t>(state));
}
std::string nameOf(StageState state) {
    const StageStateRow* row = findRow(state);
    return row != nullptr ? std::string(row->name) : std::to_string(static_cast<std::uint32_t>(state));
}
std::string nameOf(Format format) {
    return lookUp(kFormatNames, format);
}

// The eight texture transforms are consecutive, so their names are computed: Texture0 + 2 gives
// "D3DTS_TEXTURE2", while Texture0 + 8 is outside the range and gives its number.
std::string nameOf(TransformType type) {
    switch (type) {
        case TransformType::World:
            return "D3DTS_WORLD";
        case TransformType::View:
            return "D3DTS_VIEW";
        case TransformType::Projection:
            return "D3DTS_PROJECTION";
        default:
            break;
    }
    const auto t = static_cast<std::uint32_t>(type);
    const auto first = static_cast<std::uint32_t>(TransformType::Texture0);
    if (t >= first && t < first + 8) {
        return "D3DTS_TEXTURE" + std::to_string(t - first);
    }
    return std::to_string(t);
}

// With no default case, a compiler can warn when an enumerator is added without a name.
std::string nameOf(PrimitiveType type) {
    switch (type) {
        case PrimitiveType::PointList:
            return "D3DPT_POINTLIST";
        case PrimitiveType::LineList:
            return "D3DPT_LINELIST";
        case PrimitiveType::LineStrip:
            return "D3DPT_LINESTRIP";
        case PrimitiveType::TriangleList:
            return "D3DPT_TRIANGLELIST";
        case PrimitiveType::TriangleStrip:
            return "D3DPT_TRIANGLESTRIP";
        case PrimitiveType::TriangleFan:
            return "D3DPT_TRIANGLEFAN";
    }
    return std::to_string(static_cast<std::uint32_t>(type));
}

// A state without a table row prints as a plain unsigned number. Float states carry the bits of a
// float in the integer, so 0x3F800000 reads as "1" rather than 1065353216. The longest output of
// these formats fits well inside 32 characters.
std::string valueText(RenderState state, std::uint32_t value) {
    char text[32];
    const RenderStateRow* row = findRow(state);
    switch (row != nullptr ? row->shape : ValueShape::Number) {
        case ValueShape::Float:
            std::snprintf(text, sizeof text, "%g", static_cast<double>(bitsFloat(value)));
            break;
        case ValueShape::Hex:
            std::snprintf(text, sizeof text, "0x%08X", value);
            break;
        case ValueShape::Number:
            std::snprintf(text, sizeof text, "%u", value);
            break;
    }
    return text;
}

}  // namespace gfx
