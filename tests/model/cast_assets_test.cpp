/*
 * Reads the generated creature meshes, clips and textures back through the EMD and ESA parsers and
 * holds them to budgets, loop rules and the sizes in world_layout.hpp. files() keeps the written
 * bytes by path, file() looks one up, and parsed() turns a mesh's bytes into MeshData. A clip is
 * parsed after its mesh, because parseEsa() is given the mesh's bone count. The witch's test is
 * the exception: it measures her mesh and texture directly, before they become files.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "assets/models/creatures.hpp"
#include "assets/models/witch/witch_parts.hpp"
#include "model/emd_parser.hpp"
#include "model/esa_parser.hpp"
#include "world/world_layout.hpp"

using assets::models::ModelFile;

namespace {

// The map is built on the first call and kept for the whole run, so the files are generated once
// and the references handed out stay valid.
const std::map<std::string, std::vector<std::uint8_t>>& files() {
    static const std::map<std::string, std::vector<std::uint8_t>> all = [] {
        std::map<std::string, std::vector<std::uint8_t>> m;
        for (ModelFile& f : assets::models::allCreatureFiles()) {
            // Checked before the assignment below, which would replace the earlier bytes and leave
            // no trace of the duplicate.
            EXPECT_EQ(m.count(f.path), 0u) << f.path << " written twice";
            m[f.path] = std::move(f.bytes);
        }
        return m;
    }();
    return all;
}

// The path must match exactly, case included ("skull1.ESA" but "Pumkin1.esa"). An unknown path
// gives an empty vector, so callers notice a missing file by its size.
const std::vector<std::uint8_t>& file(const std::string& path) {
    // Static, so that the reference returned for an unknown path outlives the call.
    static const std::vector<std::uint8_t> none;
    const auto it = files().find(path);
    return it == files().end() ? none : it->second;
}

// Each clip must end on the key it began with, whatever the value here; FromRest adds that this
// key is the rest turn. None goes with meshes that have no clips.
enum class Loop { None, OnItself, FromRest };

struct Member {
    const char* mesh;
    std::vector<const char*> clips;
    std::size_t maxDrawVertices;
    // An exact count, unlike the vertex limit above; 0 also means that the vertices must carry no
    // weights.
    std::size_t bones;
    Loop loop;
    std::uint32_t minKeysPerLoop;  // fine enough for the motion's speed
};

// clang-format off
const Member kCast[] = {
    {"Meshes/skull.EMD", {"Meshes/skull1.ESA", "Meshes/skull2.ESA", "Meshes/skull3.ESA"}, 850, 2, Loop::OnItself, 30},
    {"Meshes/bat.EMD", {"Meshes/bat.ESA"}, 420, 7, Loop::OnItself, 30},
    {"Meshes/ghost1.EMD", {"Meshes/Ghost1.ESA"}, 1000, 9, Loop::OnItself, 30},
    {"Meshes/ghost2.EMD", {"Meshes/Ghost2.ESA"}, 1000, 9, Loop::OnItself, 30},
    {"Meshes/Pumkin.emd", {"Meshes/Pumkin1.esa", "Meshes/Pumkin2.esa", "Meshes/Pumkin3.esa", "Meshes/Pumkin4.esa"}, 2500, 14, Loop::FromRest, 30},
    {"Meshes/witch.EMD", {}, 6000, 0, Loop::None, 0},
    {"Meshes/Skel1.emd", {}, 6000, 0, Loop::None, 0},
    {"Meshes/Skel2.emd", {}, 6000, 0, Loop::None, 0},
    {"Meshes/Skel3.emd", {}, 6000, 0, Loop::None, 0},
    {"Meshes/Skel4.emd", {}, 6000, 0, Loop::None, 0},
};
// clang-format on

bool parsed(const char* path, model::MeshData& d) {
    // True only if the file exists, parses, and is used up to its last byte, so stray bytes after
    // the mesh fail too. Use d only after a true result.
    const auto& bytes = file(path);
    return !bytes.empty() && model::parseEmd(bytes, d) && d.bytesRead == bytes.size();
}

// Summed over all objects, so the budget holds for the mesh as a whole.
std::size_t drawVertices(const model::MeshData& d) {
    std::size_t n = 0;
    for (const model::MeshObject& o : d.objects) {
        n += o.drawVertexCount;
    }
    return n;
}

// For unit quaternions the dot product is the cosine of half the angle between the turns. A
// tolerance of 1e-5 therefore lets through about half a degree. The key times are not compared.
bool sameKey(const model::RotationKey& a, const model::RotationKey& b) {
    // q and -q are the same turn.
    const float dot = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    return std::abs(std::abs(dot) - 1.0f) < 1e-5f;
}

// Each axis is tested by itself, and a difference equal to the tolerance already fails.
bool samePosition(const model::PositionKey& a, const model::PositionKey& b, float tolerance) {
    return std::abs(a.x - b.x) < tolerance && std::abs(a.y - b.y) < tolerance &&
           std::abs(a.z - b.z) < tolerance;
}

// w is the cosine of half the turn's angle, so |w| near 1 means no turn, and x, y and z need no
// look in a unit quaternion. The position is not considered.
bool isRest(const model::RotationKey& k) {
    return std::abs(std::abs(k.w) - 1.0f) < 1e-5f;
}

}  // namespace

// Follows each mesh to its texture and its clips. An ASSERT that fails leaves the test at once, so
// the members after it go unchecked in that run; the EXPECTs let it go on.
TEST(CastAssets, EveryFileReadsBackWithinItsBudgetAndNamesATextureThatShips) {
    for (const Member& m : kCast) {
        SCOPED_TRACE(m.mesh);
        model::MeshData d;
        ASSERT_TRUE(parsed(m.mesh, d));
        EXPECT_LE(drawVertices(d), m.maxDrawVertices);
        EXPECT_EQ(d.bones.size(), m.bones);
        ASSERT_EQ(d.materials.size(), 1u);
        // A texture that was not written comes back empty and fails the size check, which must
        // stand before the header bytes are read.
        const auto& tga = file("Texture/" + d.materials[0].textureName);
        ASSERT_GE(tga.size(), 18u) << d.materials[0].textureName;
        // A TGA header is 18 bytes long and holds width and height as 16-bit numbers, low byte
        // first, at offsets 12 and 14. The bytes 0 and 1 give 0 | (1 << 8) = 256.
        const int w = tga[12] | (tga[13] << 8), h = tga[14] | (tga[15] << 8);
        EXPECT_TRUE(w == h && (w == 256 || w == 512)) << w << "x" << h;
        for (const model::MeshObject& o : d.objects) {
            for (const model::ModelVertex& v : o.vertices) {
                // A skinned vertex follows its bones wholly; a static mesh has no weights.
                float sum = 0;
                // A vertex's weights are a run of weightCount entries in the object's shared list,
                // starting at firstWeight; with no entries the sum stays 0.
                for (std::uint32_t i = 0; i < v.weightCount; ++i) {
                    sum += o.weights[v.firstWeight + i].weight;
                }
                ASSERT_NEAR(sum, m.bones == 0 ? 0.0f : 1.0f, 1e-3f);
            }
        }
        for (const char* clip : m.clips) {
            SCOPED_TRACE(clip);
            model::ModelAnimation a;
            ASSERT_TRUE(model::parseEsa(file(clip), d.bones.size(), a));
            ASSERT_EQ(a.tracks.size(), d.bones.size());
            // Every track must have two keys more than the whole intervals in the clip: 30
            // intervals, the least the table allows, make 32 keys.
            const std::size_t keys = a.duration / a.keyInterval + 2;
            EXPECT_GE(a.duration / a.keyInterval, m.minKeysPerLoop);
            for (const model::BoneTrack& t : a.tracks) {
                ASSERT_EQ(t.positionKeys.size(), keys);
                ASSERT_EQ(t.rotationKeys.size(), keys);
                // The last key lies exactly at the clip's end, which is what lets the loop test
                // take back() for the moment the clip starts over.
                EXPECT_EQ(t.positionKeys.back().time, static_cast<std::int32_t>(a.duration));
            }
        }
    }
}

// Compares the first key of every track with its last. A frozen clip would pass that too, so at
// least one bone must also turn away from its first key; a shift in position alone does not count
// as moving.
TEST(CastAssets, ClipsLoopWithoutAJump) {
    // The map's creatures loop each clip on itself: first and last keys agree. The pumpkin chains
    // its clips one after another, so each starts and ends at rest.
    for (const Member& m : kCast) {
        model::MeshData d;
        ASSERT_TRUE(parsed(m.mesh, d)) << m.mesh;
        for (const char* clip : m.clips) {
            SCOPED_TRACE(clip);
            model::ModelAnimation a;
            ASSERT_TRUE(model::parseEsa(file(clip), d.bones.size(), a));
            bool moves = false;
            for (std::size_t b = 0; b < a.tracks.size(); ++b) {
                const model::BoneTrack& t = a.tracks[b];
                EXPECT_TRUE(sameKey(t.rotationKeys.front(), t.rotationKeys.back())) << d.bones[b].name;
                EXPECT_TRUE(samePosition(t.positionKeys.front(), t.positionKeys.back(), 1e-3f))
                    << d.bones[b].name;
                // The first and last turns were just compared, so testing the first for rest
                // covers the end as well.
                if (m.loop == Loop::FromRest) {
                    EXPECT_TRUE(isRest(t.rotationKeys.front())) << d.bones[b].name;
                }
                for (const model::RotationKey& k : t.rotationKeys) {
                    moves = moves || !sameKey(k, t.rotationKeys.front());
                }
            }
            EXPECT_TRUE(moves) << "a clip that never moves";
        }
    }
}

TEST(CastAssets, FeetAndBaseRestOnTheGroundOnceFitted) {
    // Placed by its box centre and fitted to its height, each rests its box bottom on the ground
    // the village lays there, and what touches the bottom is wide enough to stand on.
    struct Grounded {
        const char* mesh;
        world::Point centre;
        float height;
        float ground;
        float footprint;  // least share of the box's width the contact spans
    };
    const Grounded cases[] = {
        {"Meshes/Skel1.emd", world::kSkeletonCentres[0], world::kSkeletonHeights[0], -794, 0.15f},
        {"Meshes/Skel2.emd", world::kSkeletonCentres[1], world::kSkeletonHeights[1], -794, 0.15f},
        {"Meshes/Skel3.emd", world::kSkeletonCentres[2], world::kSkeletonHeights[2], -794, 0.15f},
        {"Meshes/Skel4.emd", world::kSkeletonCentres[3], world::kSkeletonHeights[3], -794, 0.15f},
        {"Meshes/Pumkin.emd", world::kPumpkinCentre, world::kPumpkinHeight, -903, 0.5f},
    };
    for (const Grounded& g : cases) {
        SCOPED_TRACE(g.mesh);
        model::MeshData d;
        ASSERT_TRUE(parsed(g.mesh, d));
        // Takes the file's units to the world's by height alone: a box 50 high fitted to 100 gives
        // 2.
        const float s = g.height / (d.boundsMax.y - d.boundsMin.y);
        EXPECT_NEAR(g.centre.y - g.height / 2, g.ground, 1.5f);
        // The bounds start inside out so that the first contact vertex sets both. If there is
        // none, lo.x stays above hi.x and the ASSERT below stops the test.
        model::Vector3 lo{1e9f, 0, 1e9f}, hi{-1e9f, 0, -1e9f};
        for (const model::ModelVertex& v : d.objects[0].vertices) {
            // Contact means the lowest 1.5 % of the fitted height, so 1.5 units for a figure 100
            // high.
            if ((v.position.y - d.boundsMin.y) * s < 0.015f * g.height) {
                lo = {std::min(lo.x, v.position.x), 0, std::min(lo.z, v.position.z)};
                hi = {std::max(hi.x, v.position.x), 0, std::max(hi.z, v.position.z)};
            }
        }
        ASSERT_LT(lo.x, hi.x) << "nothing stands on the bottom of the box";
        // Both lengths are in file units, since the scale would cancel out. The wider of the two
        // directions decides: feet spanning 3 of a box 20 wide give 0.15, however thin they are
        // the other way.
        EXPECT_GE(std::max((hi.x - lo.x) / (d.boundsMax.x - d.boundsMin.x),
                           (hi.z - lo.z) / (d.boundsMax.z - d.boundsMin.z)),
                  g.footprint);
    }
}

TEST(CastAssets, SkullSocketsSitWhereTheEyeGlowsAreAndOnlyTheJawMoves) {
    model::MeshData d;
    ASSERT_TRUE(parsed("Meshes/skull.EMD", d));
    const float s = world::kSkullHeight / (d.boundsMax.y - d.boundsMin.y);
    // The eye offsets are measured from the box centre, so vertices are taken relative to it
    // before they are compared.
    const model::Vector3 c{(d.boundsMax.x + d.boundsMin.x) / 2, (d.boundsMax.y + d.boundsMin.y) / 2,
                           (d.boundsMax.z + d.boundsMin.z) / 2};
    for (const world::Point& e : world::kSkullEyeOffsets) {
        SCOPED_TRACE(e.x);
        // The frontmost surface straight behind the glow, and round the socket's rim.
        float socket = 1e9f, rim = 1e9f;
        // The face looks towards -z, so the smallest z is the frontmost, and z < 0 leaves out the
        // back of the head. If no vertex falls within a region its depth stays 1e9, which fails
        // the checks below.
        for (const model::ModelVertex& v : d.objects[0].vertices) {
            const float dx = (v.position.x - c.x) * s - e.x, dy = (v.position.y - c.y) * s - e.y;
            const float z = (v.position.z - c.z) * s, r = std::hypot(dx, dy);
            // Vertices between 2.6 and 4.5 units from the glow belong to neither the hollow nor
            // the rim and are passed over.
            if (r < 2.6f && z < 0) {
                socket = std::min(socket, z);
            } else if (r > 4.5f && r < 6.0f && z < 0) {
                rim = std::min(rim, z);
            }
        }
        // The glow sits in the socket's opening: the hollow lies just behind it, the rim in front.
        EXPECT_GT(socket, e.z);
        // For a glow at z = -10 the hollow must lie between -10 and -6; with the hollow at -8, the
        // rim must come forward past -9.
        EXPECT_LT(socket, e.z + 4.0f);
        EXPECT_LT(rim, socket - 1.0f);
    }
    // The bone count stands for "not found", so the ASSERT after the search catches a mesh without
    // a jaw.
    std::size_t jaw = d.bones.size();
    for (std::size_t b = 0; b < d.bones.size(); ++b) {
        jaw = d.bones[b].name == "jaw" ? b : jaw;
    }
    ASSERT_LT(jaw, d.bones.size());
    for (const char* clip : {"Meshes/skull1.ESA", "Meshes/skull2.ESA", "Meshes/skull3.ESA"}) {
        model::ModelAnimation a;
        ASSERT_TRUE(model::parseEsa(file(clip), d.bones.size(), a)) << clip;
        for (std::size_t b = 0; b < a.tracks.size(); ++b) {
            if (b == jaw) {
                continue;
            }
            for (std::size_t k = 0; k < a.tracks[b].rotationKeys.size(); ++k) {
                ASSERT_TRUE(isRest(a.tracks[b].rotationKeys[k])) << clip << " moves " << d.bones[b].name;
                // Compared with the track's own first key and not with zero, so a bone may sit at
                // a constant offset as long as it stays there.
                ASSERT_TRUE(samePosition(a.tracks[b].positionKeys[k], a.tracks[b].positionKeys[0], 1e-4f));
            }
        }
    }
}

TEST(CastAssets, TheWitchIsAboutTwoMetresAtTheCentreOfHerFixedBox) {
    // What shows of her is what the alpha test at 50 keeps: the faces whose texel is solid enough.
    const assets::models::Mesh mesh = assets::models::witchMesh();
    const assets::Canvas picture = assets::models::witchTexture();
    assets::models::Vec3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
    for (const assets::models::Face& f : mesh.faces) {
        // One sample a face, at the mean of its three corners' texture coordinates.
        const assets::models::Vec2 uv = (f.uv0[0] + f.uv0[1] + f.uv0[2]) * (1.0f / 3.0f);
        // A coordinate of exactly 1 would land one past the last column: in a picture 512 wide,
        // 512 is brought back to 511.
        const int x =
            std::min(static_cast<int>(uv.x * static_cast<float>(picture.width())), picture.width() - 1);
        const int y =
            std::min(static_cast<int>(uv.y * static_cast<float>(picture.height())), picture.height() - 1);
        if (picture.pixel(x, y).a < 50.0f / 255.0f) {
            continue;
        }
        for (std::uint32_t c : f.corner) {
            const assets::models::Vec3 p = mesh.positions[c];
            lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
            hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
        }
    }
    const assets::models::Mesh::Bounds box = mesh.bounds();
    EXPECT_NEAR(box.max.y - box.min.y, world::kWitchHeight, 0.05f);
    // Broom tip to twigs about 2 m; hat tip to boots well under that.
    EXPECT_GE(hi.z - lo.z, 170.0f);
    EXPECT_LE(hi.z - lo.z, 260.0f);
    EXPECT_GE(hi.y - lo.y, 100.0f);
    EXPECT_LE(hi.y - lo.y, 220.0f);
    // Centred in the box, and the box no wider or longer than the rider (with the clear margins of
    // her rags and strands).
    EXPECT_NEAR((lo.y + hi.y) * 0.5f, (box.min.y + box.max.y) * 0.5f, 0.05f);
    // The gaps at the min sides are negative and those at the max sides positive when the box is
    // the larger; 12 units are allowed either way.
    for (float k : {box.min.x - lo.x, box.max.x - hi.x, box.min.z - lo.z, box.max.z - hi.z}) {
        EXPECT_NEAR(k, 0.0f, 12.0f);
    }
}
