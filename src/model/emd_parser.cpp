/*
 * Turns an EMD mesh image in memory into a MeshData, and on failure leaves it empty. The data are
 * read front to back in one pass: header, materials, bones, objects. The order matters, because
 * weights are checked against the bone count and face groups against the material count. Within an
 * object the variable-length records go into flat arrays that the vertices address by first index
 * and count. Face corners that agree in position, normal and coordinates are merged into one
 * drawing vertex, and the bounds are computed once the objects are in.
 */
#include "model/emd_parser.hpp"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "model/emd_format.hpp"
#include "platform/byte_io.hpp"

namespace model {

// Looks at the last letter of the whole string, extension included: "leaf.tga" and "leaf.dds"
// count as alpha, "leaf.bmp" does not.
bool isAlphaTextureName(const std::string& name) {
    if (name.empty()) {
        return false;
    }
    const char last = name.back();
    return last == 'A' || last == 'a' || last == 's' || last == 'S';
}

namespace {

using platform::ByteReader;
using namespace emd;

// Cuts bone and object names to kMaxNameLength; texture and light map names are stored uncut.
std::string shortName(std::string s) {
    if (s.size() > kMaxNameLength) {
        s.resize(kMaxNameLength);
    }
    return s;
}

gfx::ColorValue readColour(ByteReader& r) {
    gfx::ColorValue c;
    c.r = r.f32();
    c.g = r.f32();
    c.b = r.f32();
    // The file holds three floats per colour, so alpha is set here.
    c.a = 1.0f;
    return c;
}

Vector3 readVector(ByteReader& r) {
    Vector3 v;
    v.x = r.f32();
    v.y = r.f32();
    v.z = r.f32();
    return v;
}

// The bone index is checked here, so later code can index the bones with it. In a mesh without
// bones the first weight makes the load fail.
bool readWeight(ByteReader& r, std::size_t boneCount, BoneWeight& w) {
    w.bone = r.u32();
    w.weight = r.f32();
    w.offset = readVector(r);
    return r.ok() && w.bone < boneCount;
}

// Appends one vertex's weights, normals and coordinate lists to the object's shared arrays. Each
// run is contiguous, so its first index is taken from the array's size before the run is pushed.
bool readVertex(ByteReader& r, std::size_t boneCount, MeshObject& o) {
    ModelVertex v;
    v.position = readVector(r);
    const std::uint32_t weights = r.u32();
    if (!r.canHold(weights, kWeightBytes)) {
        return false;
    }
    v.firstWeight = static_cast<std::uint32_t>(o.weights.size());
    v.weightCount = weights;
    for (std::uint32_t i = 0; i < weights; ++i) {
        BoneWeight w;
        if (!readWeight(r, boneCount, w)) {
            return false;
        }
        o.weights.push_back(w);
    }
    const std::uint32_t normals = r.u32();
    // Each normal is followed by one weight record per vertex weight, which has to be part of the
    // size: with 2 weights a normal takes 12 + 2 * 20 = 52 bytes.
    if (!r.canHold(normals, kNormalBytes + kWeightBytes * weights)) {
        return false;
    }
    v.firstNormal = static_cast<std::uint32_t>(o.normals.size());
    v.normalCount = normals;
    for (std::uint32_t i = 0; i < normals; ++i) {
        VertexNormal n;
        n.normal = readVector(r);
        // No count is stored beside this, since the run is as long as the vertex's weightCount. A
        // vertex with 2 weights and 3 normals adds 6 offsets.
        n.firstOffset = static_cast<std::uint32_t>(o.normalOffsets.size());
        for (std::uint32_t k = 0; k < weights; ++k) {
            BoneWeight w;
            if (!readWeight(r, boneCount, w)) {
                return false;
            }
            o.normalOffsets.push_back(w);
        }
        o.normals.push_back(n);
    }
    const std::uint32_t lists = r.u32();
    if (!r.canHold(lists, kUvListBytes)) {
        return false;
    }
    v.firstUvList = static_cast<std::uint32_t>(o.uvLists.size());
    v.uvListCount = lists;
    for (std::uint32_t i = 0; i < lists; ++i) {
        const std::uint32_t entries = r.u32();
        if (!r.canHold(entries, kUvBytes)) {
            return false;
        }
        o.uvLists.push_back({static_cast<std::uint32_t>(o.uvs.size()), entries});
        for (std::uint32_t k = 0; k < entries; ++k) {
            UvPair uv;
            uv.u = r.f32();
            uv.v = r.f32();
            o.uvs.push_back(uv);
        }
    }
    o.vertices.push_back(v);
    return r.ok();
}

// (position, normal, first, second coordinates) -> corner number within the position.
struct CornerIdentity {
    std::uint32_t vertex;
    // A coordinate index of -1 marks a list the vertex does not have, which keeps it distinct from
    // entry 0.
    CornerKey key;
    bool operator==(const CornerIdentity&) const = default;
};
// Multiplying between the fields makes their order count, and the final shift folds high bits into
// the low ones. A collision costs only time, as operator== decides whether corners are the same.
struct CornerHash {
    std::size_t operator()(const CornerIdentity& c) const {
        std::uint64_t h = c.vertex;
        h = h * 0x9E3779B97F4A7C15ull + c.key.normal;
        h = h * 0x9E3779B97F4A7C15ull + static_cast<std::uint32_t>(c.key.uv0);
        h = h * 0x9E3779B97F4A7C15ull + static_cast<std::uint32_t>(c.key.uv1);
        return static_cast<std::size_t>(h ^ (h >> 29));
    }
};

// The corners of one object as they are met: which position, and the number within it.
struct CornerBuild {
    std::unordered_map<CornerIdentity, std::uint32_t, CornerHash> seen;
    // Must hold one zero per vertex before the first group is read; readGroup indexes it by
    // position.
    std::vector<std::uint32_t> perVertex;  // corners collected so far, per position
    std::vector<CornerIdentity> created;   // in the order they were first met
    std::vector<std::uint32_t> local;      // per created corner, its number within its position
};

// Reads one face group and numbers its corners. The final indices cannot be written yet, because a
// later group may add corners to a position already used here. Each corner therefore goes out as a
// pair, its position and its number within that position, for readObject to resolve.
bool readGroup(ByteReader& r, const std::vector<MaterialRecord>& materials, MeshObject& o, CornerBuild& build,
               std::vector<std::uint32_t>& groupPositions, std::vector<std::uint32_t>& groupLocals) {
    FaceGroup g;
    g.material = r.i32();
    const std::uint32_t faces = r.u32();
    // The size is cast to a signed type so that -1, no material, compares as less than it and
    // passes.
    if (!r.ok() || g.material < kNoMaterial || g.material >= static_cast<std::int64_t>(materials.size()) ||
        !r.canHold(faces, kFaceBytes)) {
        return false;
    }
    g.faceCount = faces;
    g.alpha =
        g.material >= 0 && isAlphaTextureName(materials[static_cast<std::size_t>(g.material)].textureName);
    const std::size_t corners = static_cast<std::size_t>(faces) * 3;
    // The face count has already been held against the bytes left, at 24 per face, so a corrupt
    // count is refused before it can size these arrays.
    std::vector<std::uint32_t> positions(corners), normals(corners);
    for (std::uint32_t& p : positions) {
        p = r.u32();
        if (p >= o.vertices.size()) {
            return false;
        }
    }
    for (std::size_t c = 0; c < corners; ++c) {
        normals[c] = r.u32();
        // Normal indices count within the corner's own vertex, not across the object, so the
        // positions have to be known first.
        if (normals[c] >= o.vertices[positions[c]].normalCount) {
            return false;
        }
    }
    const std::uint32_t sets = r.u32();
    if (!r.ok()) {
        return false;
    }
    // Only the first two sets are ever drawn; the others are read past.
    std::vector<std::uint32_t> uv[2];
    // An empty group has no set entries to read, and its zero corners would make the divisor below
    // zero.
    if (faces > 0) {
        // Dividing avoids a product that could overflow. With 2 faces a set takes 6 * 4 = 24
        // bytes, so 50 bytes left allow at most 2 sets.
        if (sets > r.remaining() / (corners * kUvIndexBytes)) {
            return false;
        }
        for (std::uint32_t s = 0; s < sets; ++s) {
            if (s < 2) {
                uv[s].resize(corners);
            }
            for (std::size_t c = 0; c < corners; ++c) {
                const std::uint32_t t = r.u32();
                if (s < 2) {
                    uv[s][c] = t;
                }
            }
        }
        if (!r.ok()) {
            return false;
        }
    }
    for (std::size_t c = 0; c < corners; ++c) {
        const std::uint32_t vi = positions[c];
        const ModelVertex& v = o.vertices[vi];
        // Every list of the vertex needs its set, also those beyond the two that are drawn.
        const std::uint32_t used = std::min<std::uint32_t>(v.uvListCount, 2);
        if (sets < v.uvListCount) {
            return false;
        }
        CornerIdentity id{vi, CornerKey{normals[c], -1, -1}};
        for (std::uint32_t s = 0; s < used; ++s) {
            const std::uint32_t t = uv[s][c];
            // Like the normals, coordinate indices count within the vertex's own list. The check
            // on sets above ensures that uv[s] was filled.
            if (t >= o.uvLists[v.firstUvList + s].count) {
                return false;
            }
            (s == 0 ? id.key.uv0 : id.key.uv1) = static_cast<std::int32_t>(t);
        }
        // A new corner takes the next free number of its position, a known one returns its old
        // number. If a position is met with normals 0, 1, 0 and equal coordinates, the numbers are
        // 0, 1, 0.
        auto [it, added] = build.seen.try_emplace(id, build.perVertex[vi]);
        if (added) {
            build.created.push_back(id);
            build.local.push_back(build.perVertex[vi]++);
            // One CornerBuild serves all groups of the object, so the limit applies to the
            // object's total and not to a single group.
            if (build.created.size() > kMaxDrawVertices) {
                return false;
            }
        }
        groupPositions.push_back(vi);
        groupLocals.push_back(it->second);
    }
    o.groups.push_back(std::move(g));
    return true;
}

// Reads the vertices, then the groups, and only then lays out the drawing vertices, since the
// number of corners per position is final only after the last group.
bool readObject(ByteReader& r, const MeshData& data, MeshObject& o) {
    o.name = shortName(r.cstring());
    const std::uint32_t vertexCount = r.u32();
    if (!r.canHold(vertexCount, kVertexBytes)) {
        return false;
    }
    o.vertices.reserve(vertexCount);
    for (std::uint32_t i = 0; i < vertexCount; ++i) {
        if (!readVertex(r, data.bones.size(), o)) {
            return false;
        }
    }
    const std::uint32_t groupCount = r.u32();
    if (!r.canHold(groupCount, kGroupBytes)) {
        return false;
    }
    CornerBuild build;
    build.perVertex.assign(o.vertices.size(), 0);
    std::vector<std::vector<std::uint32_t>> positions(groupCount), locals(groupCount);
    for (std::uint32_t g = 0; g < groupCount; ++g) {
        if (!readGroup(r, data.materials, o, build, positions[g], locals[g])) {
            return false;
        }
    }
    // Drawing vertices: position by position, each position's corners in the order they were met.
    std::uint32_t base = 0;
    // A running sum gives each position its block. Corner counts 2, 0, 3 give firstCorner 0, 2, 2
    // and a drawVertexCount of 5; a position no face uses gets an empty block.
    for (ModelVertex& v : o.vertices) {
        v.firstCorner = base;
        v.cornerCount = build.perVertex[&v - o.vertices.data()];
        base += v.cornerCount;
    }
    o.drawVertexCount = base;
    o.corners.resize(base);
    for (std::size_t c = 0; c < build.created.size(); ++c) {
        const CornerIdentity& id = build.created[c];
        o.corners[o.vertices[id.vertex].firstCorner + build.local[c]] = id.key;
    }
    for (std::uint32_t g = 0; g < groupCount; ++g) {
        FaceGroup& group = o.groups[g];
        group.indices.resize(positions[g].size());
        for (std::size_t c = 0; c < positions[g].size(); ++c) {
            // Block start plus number within the position: with the blocks 0, 2, 2, corner 1 of
            // the third position becomes index 3.
            group.indices[c] =
                static_cast<std::uint16_t>(o.vertices[positions[g][c]].firstCorner + locals[g][c]);
        }
    }
    o.skinnedNormals.assign(o.normals.size(), Vector3{});
    return true;
}

void widen(Vector3& lo, Vector3& hi, const Vector3& p) {
    lo.x = std::min(lo.x, p.x);
    lo.y = std::min(lo.y, p.y);
    lo.z = std::min(lo.z, p.z);
    hi.x = std::max(hi.x, p.x);
    hi.y = std::max(hi.y, p.y);
    hi.z = std::max(hi.z, p.z);
}

// Boxes are taken from the positions as stored in the file. Objects without vertices are skipped,
// and hasBounds is set only if some object has one.
void computeBounds(MeshData& data) {
    auto first = std::find_if(data.objects.begin(), data.objects.end(),
                              [](const MeshObject& o) { return !o.vertices.empty(); });
    if (first == data.objects.end()) {
        return;
    }
    data.hasBounds = true;
    // Seeded from a real vertex, because starting at zero would pull the origin into the box of a
    // mesh that lies away from it.
    data.boundsMax = data.boundsMin = first->vertices.front().position;
    for (auto it = first; it != data.objects.end(); ++it) {
        MeshObject& o = *it;
        if (o.vertices.empty()) {
            continue;
        }
        o.boundsMax = o.boundsMin = o.vertices.front().position;
        for (const ModelVertex& v : o.vertices) {
            widen(o.boundsMin, o.boundsMax, v.position);
        }
        widen(data.boundsMin, data.boundsMax, o.boundsMin);
        widen(data.boundsMin, data.boundsMax, o.boundsMax);
        o.centre = {(o.boundsMax.x - o.boundsMin.x) / 2 + o.boundsMin.x,
                    (o.boundsMax.y - o.boundsMin.y) / 2 + o.boundsMin.y,
                    (o.boundsMax.z - o.boundsMin.z) / 2 + o.boundsMin.z};
        const float dx = o.boundsMax.x - o.centre.x, dy = o.boundsMax.y - o.centre.y,
                    dz = o.boundsMax.z - o.centre.z;
        // Distance from the centre to a box corner, so the sphere encloses the whole box: half
        // extents 1, 2, 2 give a radius of 3.
        o.radius = std::sqrt(dx * dx + dy * dy + dz * dz);
    }
}

bool parseInto(std::span<const std::uint8_t> image, MeshData& out) {
    ByteReader r(image);
    if (image.size() < kHeaderBytes || !r.expect(kMagic) || r.u16() != kVersion) {
        return false;
    }
    // Only the low half of the count is meaningful.
    const std::uint32_t materialCount = r.u32() & kMaterialCountMask;
    if (!r.canHold(materialCount, kMaterialBytes)) {
        return false;
    }
    out.materials.reserve(materialCount);
    for (std::uint32_t i = 0; i < materialCount; ++i) {
        MaterialRecord m;
        m.ambient = readColour(r);
        m.diffuse = readColour(r);
        m.specular = readColour(r);
        // The value is dropped but must still be read, as the wrap modes follow it directly.
        r.f32();  // the power; every material draws with 50
        m.wrapU = r.u32();
        m.wrapV = r.u32();
        m.textureName = r.cstring();
        m.lightmapName = r.cstring();
        // Checked per record, because the size test before the loop covers only the smallest
        // material, one with empty names.
        if (!r.ok()) {
            return false;
        }
        out.materials.push_back(std::move(m));
    }
    const std::uint32_t boneCount = r.u32();
    if (!r.canHold(boneCount, kBoneBytes)) {
        return false;
    }
    out.bones.reserve(boneCount);
    for (std::uint32_t i = 0; i < boneCount; ++i) {
        BoneRecord b;
        b.name = shortName(r.cstring());
        b.parent = r.i32();
        if (!r.ok()) {
            return false;
        }
        out.bones.push_back(std::move(b));
    }
    // Objects beyond kMaxObjects are left unread instead of failing the load; bytesRead then ends
    // after the last object taken.
    const std::uint32_t objectCount = std::min<std::uint32_t>(r.u32(), kMaxObjects);
    if (!r.canHold(objectCount, kObjectBytes)) {
        return false;
    }
    out.objects.resize(objectCount);
    for (MeshObject& o : out.objects) {
        if (!readObject(r, out, o)) {
            return false;
        }
    }
    out.bytesRead = r.offset();
    computeBounds(out);
    return true;
}

}  // namespace

// Clears `out` before parsing and again on failure, so earlier contents are lost either way and a
// caller never sees a partly read mesh.
bool parseEmd(std::span<const std::uint8_t> image, MeshData& out) {
    out = MeshData{};
    if (!parseInto(image, out)) {
        out = MeshData{};
        return false;
    }
    return true;
}

}  // namespace model
