/*
 * Turns a model file into a drawable model: the bytes are read, parsed into a MeshData, and its
 * objects, materials and bones are taken over. The three loadModel overloads form a chain, path to
 * bytes to parsed data, and the last one does the building. It fills one vertex buffer per object
 * and one index buffer per group, skipping empty ones. Materials get only their texture names
 * here; loadModelTextures fetches the pictures afterwards.
 */
#include <cstdio>
#include <fstream>
#include <iterator>
#include <type_traits>
#include <utility>

#include "model/emd_parser.hpp"
#include "model/face_runs.hpp"
#include "model/model.hpp"
#include "render/vertex_kinds.hpp"

namespace model {

namespace {

render::TextureRef named(const std::string& name) {
    render::TextureRef ref;
    render::setText(ref.name, name);
    render::setText(ref.folder, kTextureFolder);
    return ref;
}

gfx::ColorValue opaque(const gfx::ColorValue& c) {
    return {c.r, c.g, c.b, 1.0f};
}

// The whole file, or false when it cannot be opened.
bool readFile(std::string_view path, std::vector<std::uint8_t>& out) {
    std::ifstream in{std::string(path), std::ios::binary};
    if (!in) {
        return false;
    }
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

// Writes one draw vertex per corner, so a position shared by faces with different normals or
// coordinates is repeated. A vertex with firstCorner 10 and cornerCount 3 fills out[10] to
// out[12]; out must have room for every corner. Normal and coordinate numbers in a corner are
// relative to the vertex's own lists: with a list starting at 40, uv0 = 2 reads uvs[42]. A
// negative number means no coordinates.
void writeDrawVertices(const MeshObject& o, render::MeshVertex* out) {
    for (const ModelVertex& v : o.vertices) {
        for (std::uint32_t c = 0; c < v.cornerCount; ++c) {
            const CornerKey& k = o.corners[v.firstCorner + c];
            const Vector3& n = o.normals[v.firstNormal + k.normal].normal;
            render::MeshVertex& d = out[v.firstCorner + c];
            d = render::MeshVertex{};
            d.x = v.position.x;
            d.y = v.position.y;
            d.z = v.position.z;
            d.nx = n.x;
            d.ny = n.y;
            d.nz = n.z;
            d.colour = 0xFFFFFFFFu;
            if (k.uv0 >= 0) {
                const UvPair& uv = o.uvs[o.uvLists[v.firstUvList].first + static_cast<std::uint32_t>(k.uv0)];
                d.u = uv.u;
                d.v = uv.v;
            }
            if (k.uv1 >= 0) {
                const UvPair& uv =
                    o.uvs[o.uvLists[v.firstUvList + 1].first + static_cast<std::uint32_t>(k.uv1)];
                d.u2 = uv.u;
                d.v2 = uv.v;
            }
        }
    }
}

}  // namespace

// Drawing needs only the buffers, counts, bounds and runs, which stay. An empty animations_ is
// taken to mean a still mesh, so motions have to be loaded before this is called; with them,
// nothing is released.
void Model::releaseMeshCopies() {
    if (!animations_.empty()) {
        return;
    }
    // Swapped with empty ones: clearing alone would keep their storage.
    auto release = [](auto& v) { std::remove_reference_t<decltype(v)>().swap(v); };
    for (MeshObject& o : objects_) {
        release(o.vertices);
        release(o.weights);
        release(o.normals);
        release(o.normalOffsets);
        release(o.uvLists);
        release(o.uvs);
        release(o.corners);
        release(o.skinnedNormals);
        for (FaceGroup& g : o.groups) {
            release(g.indices);
        }
    }
}

void Model::clear() {
    objects_.clear();
    materials_.clear();
    bones_.clear();
    animations_.clear();
    currentAnimation_ = 0;
    time_ = 0;
    needsSkinning_ = false;
    rotation_ = normalisation_ = world_ = math::Matrix::identity();
    boundsMax_ = boundsMin_ = math::Vector3{};
    trianglesDrawn_ = 0;
}

gfx::Result Model::loadModel(std::string_view path, render::BufferPool& pool) {
    std::vector<std::uint8_t> image;
    if (!readFile(path, image)) {
        // The previous model goes even when the new file cannot be opened, as it does on the other
        // failures.
        clear();
        std::fputs("Couldn't open the model file.\n", stdout);
        return kEFail;
    }
    return loadModel(path, image, pool);
}

gfx::Result Model::loadModel(std::string_view, std::span<const std::uint8_t> image,
                             render::BufferPool& pool) {
    MeshData data;
    // A failed parse is passed on rather than returned here, so that the last overload clears the
    // old model in either case.
    const bool parsed = parseEmd(image, data);
    return loadModel(std::move(data), parsed, pool);
}

gfx::Result Model::loadModel(MeshData&& data, bool parsed, render::BufferPool& pool) {
    clear();
    if (!parsed) {
        return kEFail;
    }
    // Pool slots are never given back, so a model that cannot have all of its buffers takes none.
    std::uint64_t vertexBuffers = 0, indexBuffers = 0;
    // Counts with the same tests as the filling loop below, and the two must stay in step. An
    // object with three groups, one of them without faces, needs one vertex slot and two index
    // slots.
    for (const MeshObject& o : data.objects) {
        if (o.drawVertexCount == 0) {
            continue;
        }
        ++vertexBuffers;
        for (const FaceGroup& g : o.groups) {
            indexBuffers += g.faceCount > 0 ? 1 : 0;
        }
    }
    if (pool.vertexSlotCount() + vertexBuffers > render::kMaxBufferSlots ||
        pool.indexSlotCount() + indexBuffers > render::kMaxBufferSlots) {
        return kEFail;
    }
    pool_ = &pool;
    std::vector<render::MeshVertex> vertices;
    for (MeshObject& o : data.objects) {
        if (o.drawVertexCount == 0) {
            continue;
        }
        pool.createVertexBuffer(o.vertexBuffer, render::kMeshVertexFormat, o.drawVertexCount);
        vertices.resize(o.drawVertexCount);
        writeDrawVertices(o, vertices.data());
        pool.fillVertices(o.vertexBuffer, vertices.data(), vertices.size() * sizeof(render::MeshVertex));
        for (FaceGroup& g : o.groups) {
            if (g.faceCount == 0) {
                continue;
            }
            // Needs this object's draw vertices, which the next object overwrites in the shared
            // vector.
            cutIntoRuns(g, vertices);
            pool.createIndexBuffer(g.indexBuffer, g.faceCount * 3);
            if (std::uint16_t* indices = pool.lockIndices(g.indexBuffer)) {
                std::copy(g.indices.begin(), g.indices.end(), indices);
                pool.unlockIndices(g.indexBuffer);
            }
        }
    }
    for (const MaterialRecord& m : data.materials) {
        ModelMaterial mm;
        mm.texture = named(m.textureName);
        mm.lightmap = named(m.lightmapName);
        mm.wrapU = m.wrapU;
        mm.wrapV = m.wrapV;
        mm.lighting.ambient = opaque(m.ambient);
        mm.lighting.diffuse = opaque(m.diffuse);
        mm.lighting.specular = opaque(m.specular);
        mm.lighting.emissive = {0, 0, 0, 0};
        mm.lighting.power = 50.0f;
        mm.textureName = m.textureName;
        mm.lightmapName = m.lightmapName;
        materials_.push_back(mm);
    }
    for (const BoneRecord& b : data.bones) {
        bones_.push_back({b.name, b.parent, math::Matrix::identity()});
    }
    // Moved only after the loop above has stored the buffer handles in these objects, so the
    // handles come along.
    objects_ = std::move(data.objects);
    // Without bounds in the data, the zero vectors set by clear stand.
    if (data.hasBounds) {
        boundsMax_ = data.boundsMax;
        boundsMin_ = data.boundsMin;
    }
    rebuildNormalisation();
    rebuildWorld();
    return gfx::kOk;
}

}  // namespace model
