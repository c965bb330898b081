/*
 * Loads the crow into a Model on a recording device and checks the result against a second,
 * separate reading of the same bytes. recount() walks the mesh file by itself and gathers the
 * expected counts, sharing no code with the parser, so one mistake cannot hide in both. The test
 * then compares bones, materials, vertices and indices, including the sizes of the buffers in the
 * pool, and finally loads the clips onto the mesh. The pool has to be attached to the device
 * before the model is loaded.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <tuple>

#include "assets/models/crow/crow.hpp"
#include "model/model.hpp"
#include "platform/gfx/recording/recording_driver.hpp"

namespace {

// An independent reading of the mesh file, just enough to count what the loader should build:
// per object the positions, the faces and the distinct (position, normal, first, second
// coordinates) corners.
struct Counts {
    std::size_t bones = 0, materials = 0;
    std::vector<std::size_t> positions, faces, corners;
    // Offset just past the last object, which the test compares with the file size.
    std::size_t end = 0;
};

// The offset moves forward through the fields in file order. Skips are not checked themselves, but
// the next read goes through at() and throws if a skip has run past the end.
Counts recount(const std::vector<std::uint8_t>& b) {
    std::size_t at = 0;
    auto u32 = [&] {
        std::uint32_t v;
        (void)b.at(at + 3);  // throws past the end
        // Copied rather than read through a pointer, because strings of any length come before
        // these values and leave them unaligned.
        std::memcpy(&v, b.data() + at, 4);
        at += 4;
        return v;
    };
    auto skipString = [&] {
        while (b.at(at) != 0) {
            ++at;
        }
        ++at;
    };
    Counts c;
    // Skips the four signature bytes and the 16-bit version.
    at = 6;
    // Only the low half of this field is the material count; the high half may hold other bits.
    c.materials = u32() & 0xFFFF;
    for (std::size_t i = 0; i < c.materials; ++i) {
        // Ten floats and two 32-bit values come before the two names.
        at += 48;
        skipString();
        skipString();
    }
    c.bones = u32();
    for (std::size_t i = 0; i < c.bones; ++i) {
        skipString();
        at += 4;
    }
    const std::uint32_t objects = u32();
    for (std::uint32_t o = 0; o < objects; ++o) {
        skipString();
        const std::uint32_t n = u32();
        std::vector<std::uint32_t> lists(n);
        for (std::uint32_t v = 0; v < n; ++v) {
            at += 12;
            const std::uint32_t w = u32();
            // A weight takes 20 bytes: the bone, the weight and three floats.
            at += 20 * w;
            const std::uint32_t normals = u32();
            // Normals have no weight count of their own: each is 12 bytes plus one 20-byte offset
            // for every weight of the vertex. Two weights and three normals give 3 * (12 + 40) =
            // 156 bytes.
            at += normals * (12 + 20 * w);
            lists[v] = u32();
            for (std::uint32_t l = 0; l < lists[v]; ++l) {
                // The right side is evaluated first, so the four bytes u32() steps over are
                // already in the offset when 8 bytes per coordinate pair are added.
                at += 8 * u32();
            }
        }
        // The coordinate indices are 64-bit and signed so that -1, for a missing list, cannot
        // collide with any 32-bit index.
        std::set<std::tuple<std::uint32_t, std::uint32_t, std::int64_t, std::int64_t>> distinct;
        std::size_t faces = 0;
        const std::uint32_t groups = u32();
        for (std::uint32_t g = 0; g < groups; ++g) {
            at += 4;
            const std::uint32_t f = u32();
            faces += f;
            // A group stores the positions of all its faces first, then all normals, then each
            // coordinate set, so corner k is gathered from parallel arrays.
            std::vector<std::uint32_t> pos(3 * f), nrm(3 * f);
            for (auto& p : pos) {
                p = u32();
            }
            for (auto& p : nrm) {
                p = u32();
            }
            const std::uint32_t sets = u32();
            std::vector<std::vector<std::uint32_t>> uv(sets, std::vector<std::uint32_t>(3 * f));
            for (auto& set : uv) {
                for (auto& t : set) {
                    t = u32();
                }
            }
            for (std::size_t k = 0; k < 3 * f; ++k) {
                // The vertex's list count decides whether a set is looked at, so a group without
                // sets is never indexed while its vertices have no lists.
                const std::int64_t t0 = lists[pos[k]] >= 1 ? uv[0][k] : -1;
                const std::int64_t t1 = lists[pos[k]] >= 2 ? uv[1][k] : -1;
                distinct.insert({pos[k], nrm[k], t0, t1});
            }
        }
        c.positions.push_back(n);
        c.faces.push_back(faces);
        c.corners.push_back(distinct.size());
    }
    c.end = at;
    return c;
}

}  // namespace

TEST(CrowModel, TheLoaderBuildsWhatTheFileHolds) {
    const std::vector<assets::models::ModelFile> files = assets::models::crowFiles();
    const std::vector<std::uint8_t>& mesh = files.at(0).bytes;
    ASSERT_EQ(files.at(0).path, "Meshes/Crow.emd");
    const Counts want = recount(mesh);
    EXPECT_EQ(want.end, mesh.size());  // the file ends right after its last object

    gfx::FakeSystem system;
    // The device is created on adapter 0, so the fake system needs at least one.
    system.adapters.emplace_back();
    gfx::RecordingDriver driver(system);
    gfx::PresentParameters p;
    p.backBufferWidth = 64;
    p.backBufferHeight = 64;
    p.backBufferFormat = gfx::Format::X8R8G8B8;
    std::unique_ptr<gfx::Device> device;
    ASSERT_EQ(driver.createDevice(0, gfx::DeviceType::Hal, nullptr, 0, p, device), gfx::kOk);
    render::BufferPool pool;
    pool.attach(device.get());
    model::Model crow;
    ASSERT_EQ(crow.loadModel("Meshes/Crow.emd", mesh, pool), gfx::kOk);
    EXPECT_EQ(crow.boneCount(), want.bones);
    EXPECT_EQ(crow.materials().size(), want.materials);
    // Fatal on a mismatch, because the loop below indexes both lists with the same i.
    ASSERT_EQ(crow.objects().size(), want.positions.size());
    for (std::size_t i = 0; i < want.positions.size(); ++i) {
        const model::MeshObject& o = crow.objects()[i];
        EXPECT_EQ(o.vertices.size(), want.positions[i]);
        EXPECT_EQ(o.drawVertexCount, want.corners[i]);
        EXPECT_EQ(pool.vertexSlot(o.vertexBuffer)->vertexCount, want.corners[i]);
        std::size_t indices = 0;
        for (const model::FaceGroup& g : o.groups) {
            indices += pool.indexSlot(g.indexBuffer)->indexCount;
        }
        EXPECT_EQ(indices, 3 * want.faces[i]);
    }
    // Every clip loads onto it.
    for (std::size_t i = 1; i <= 6; ++i) {
        EXPECT_EQ(crow.loadAnimation(files[i].path, files[i].bytes), gfx::kOk) << files[i].path;
    }
    EXPECT_EQ(crow.animationCount(), 6u);
    // fitSizeY() returns a scale factor: for bounds 40 units high, a target of 100 has to give
    // 2.5.
    EXPECT_FLOAT_EQ(crow.fitSizeY(100.0f) * (crow.boundsMax().y - crow.boundsMin().y), 100.0f);
}
