#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/gfx/types.hpp"
#include "render/buffer_pool.hpp"

namespace model {

using Vector3 = gfx::Vector3;

// A bone's share of a vertex, with the position (or normal) expressed in that bone's space.
struct BoneWeight {
    std::uint32_t bone = 0;
    float weight = 0;
    Vector3 offset;
};

// One of a position's normals. Its offsets are MeshObject::normalOffsets[firstOffset ...], as
// many as the vertex has weights.
struct VertexNormal {
    Vector3 normal;
    std::uint32_t firstOffset = 0;
};

// A distinct (normal, first coordinates, second coordinates) combination of one position: one
// drawing vertex. -1 where the position has no such coordinate list.
struct CornerKey {
    std::uint32_t normal = 0;
    std::int32_t uv0 = -1;
    std::int32_t uv1 = -1;
    bool operator==(const CornerKey&) const = default;
};

struct UvPair {
    float u = 0;
    float v = 0;
};

// A position of the file with its ranges in the object's flat arrays. Its corners are the drawing
// vertices firstCorner .. firstCorner + cornerCount - 1 (firstCorner is the position's vertex base).
struct ModelVertex {
    Vector3 position;
    std::uint32_t firstWeight = 0, weightCount = 0;
    std::uint32_t firstNormal = 0, normalCount = 0;
    std::uint32_t firstUvList = 0, uvListCount = 0;
    std::uint32_t firstCorner = 0, cornerCount = 0;
};

// A run of one list's entries in MeshObject::uvs.
struct UvList {
    std::uint32_t first = 0;
    std::uint32_t count = 0;
};

// Consecutive faces of a group that lie close together, with the box round them in model space,
// so that a big still mesh is drawn only where it can be seen.
struct FaceRun {
    std::uint32_t firstFace = 0;
    std::uint32_t faceCount = 0;
    Vector3 boundsMin, boundsMax;
};

struct FaceGroup {
    std::int32_t material = -1;
    std::uint32_t faceCount = 0;
    bool alpha = false;
    std::vector<std::uint16_t> indices;  // 3 per face: drawing vertex numbers
    render::IndexBufferHandle indexBuffer;
    std::vector<FaceRun> runs;  // the faces in their order, cut into runs; empty for small groups
};

struct MeshObject {
    std::string name;
    std::vector<ModelVertex> vertices;
    std::vector<BoneWeight> weights;
    std::vector<VertexNormal> normals;
    std::vector<BoneWeight> normalOffsets;
    std::vector<UvList> uvLists;
    std::vector<UvPair> uvs;
    std::vector<CornerKey> corners;  // in drawing-vertex order
    std::vector<FaceGroup> groups;
    std::uint32_t drawVertexCount = 0;
    render::VertexBufferHandle vertexBuffer;
    Vector3 boundsMax, boundsMin, centre;
    float radius = 0;
    std::vector<Vector3> skinnedNormals;  // working storage, one per normal
};

struct MaterialRecord {
    gfx::ColorValue ambient, diffuse, specular;
    std::uint32_t wrapU = 0, wrapV = 0;
    std::string textureName;
    std::string lightmapName;
};

struct BoneRecord {
    std::string name;
    std::int32_t parent = -1;
};

// Everything an EMD image holds, checked throughout and with the drawing vertices worked out, so
// that a model is only given buffers for an image that is whole.
struct MeshData {
    std::vector<MaterialRecord> materials;
    std::vector<BoneRecord> bones;
    std::vector<MeshObject> objects;
    bool hasBounds = false;  // some object has vertices
    Vector3 boundsMax, boundsMin;
    std::size_t bytesRead = 0;
};

constexpr std::size_t kMaxObjects = 9950;
constexpr std::size_t kMaxNameLength = 63;
constexpr std::uint32_t kMaxDrawVertices = 65535;  // 16-bit indices

}  // namespace model
