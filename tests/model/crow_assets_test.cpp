/*
 * Reads the crow's generated files back as a loader would and compares them with the skeleton,
 * atlas rectangles and motions they are built from. files() builds the set once, file() finds an
 * entry by its path, and the tests parse those shared bytes into their own mesh and clip objects.
 * Texture checks go past any image loader: alphaAt() picks texels straight out of the TGA bytes.
 * The last test leaves the files aside and samples the motions themselves over time.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "assets/models/crow/crow.hpp"
#include "assets/models/crow/crow_atlas.hpp"
#include "assets/models/crow/crow_motions.hpp"
#include "assets/models/crow/crow_rig.hpp"
#include "model/emd_parser.hpp"
#include "model/esa_parser.hpp"

using namespace assets::models;

namespace {

// Built on first use and kept until the program ends, so the references file() hands out stay
// valid in every test.
const std::vector<ModelFile>& files() {
    static const std::vector<ModelFile> built = crowFiles();
    return built;
}

// An unknown path throws, which fails the calling test with the path in the message; there is no
// entry that a reference could be returned to.
const ModelFile& file(const std::string& path) {
    for (const ModelFile& f : files()) {
        if (f.path == path) {
            return f;
        }
    }
    throw std::runtime_error("no " + path);
}

// Alpha of the texel nearest (u, v) of the crow's TGA (32-bit, rows top first).
int alphaAt(const std::vector<std::uint8_t>& tga, float u, float v) {
    // The TGA header stores width and height as little-endian 16-bit values, low byte first.
    const int w = tga[12] | (tga[13] << 8), h = tga[14] | (tga[15] << 8);
    // A coordinate of exactly 1 would give x = w, one past the last column, so both axes are
    // clamped to the image.
    const int x = std::clamp(static_cast<int>(u * static_cast<float>(w)), 0, w - 1);
    const int y = std::clamp(static_cast<int>(v * static_cast<float>(h)), 0, h - 1);
    // Pixels start after the 18-byte header and the ID field, whose length is byte 0. Each takes
    // four bytes with alpha last. With w = 256 and no ID field, texel (2, 1) has its alpha at 18 +
    // (256 + 2) * 4 + 3 = 1053.
    return tga[18 + tga[0] + (static_cast<std::size_t>(y) * w + x) * 4 + 3];
}

// All four edges count as inside, so a card corner lying exactly on the border of its atlas
// rectangle is still taken for a card.
bool insideRect(const AtlasRect& r, float u, float v) {
    return u >= r.u0 && u <= r.u1 && v >= r.v0 && v <= r.v1;
}

}  // namespace

TEST(CrowAssets, ShipsOneMeshSixClipsAndItsTexture) {
    std::vector<std::string> paths;
    for (const ModelFile& f : files()) {
        paths.push_back(f.path);
    }
    // The order is checked along with the names: the model test takes entry 0 as the mesh and
    // entries 1 to 6 as the clips.
    EXPECT_EQ(paths, (std::vector<std::string>{"Meshes/Crow.emd", "Meshes/Crow1.esa", "Meshes/Crow2.esa",
                                               "Meshes/Crow3_1.esa", "Meshes/Crow3_2.esa", "Meshes/Crow4.esa",
                                               "Meshes/Crow5.esa", "Texture/Crow1_01.tga"}));
    // Built twice, the same bytes.
    const std::vector<ModelFile> again = crowFiles();
    for (std::size_t i = 0; i < again.size(); ++i) {
        EXPECT_EQ(again[i].bytes, files()[i].bytes) << again[i].path;
    }
}

TEST(CrowAssets, MeshIsOneAlphaMaterialOverARigOfTwentyToFortyFiveBones) {
    model::MeshData d;
    const auto& bytes = file("Meshes/Crow.emd").bytes;
    ASSERT_TRUE(model::parseEmd(bytes, d));
    // Fewer bytes read than the file holds would mean that something follows the last object.
    EXPECT_EQ(d.bytesRead, bytes.size());
    ASSERT_EQ(d.materials.size(), 1u);
    EXPECT_EQ(d.materials[0].textureName, "Crow1_01.tga");
    EXPECT_EQ(d.materials[0].lightmapName, "");
    EXPECT_GE(d.bones.size(), 20u);
    EXPECT_LE(d.bones.size(), 45u);
    ASSERT_EQ(d.objects.size(), 1u);
    for (const model::FaceGroup& g : d.objects[0].groups) {
        EXPECT_TRUE(g.alpha);
    }
    // Every position is skinned, with weights that sum to 1.
    const model::MeshObject& o = d.objects[0];
    for (const model::ModelVertex& v : o.vertices) {
        ASSERT_GE(v.weightCount, 1u);
        float sum = 0;
        for (std::uint32_t i = 0; i < v.weightCount; ++i) {
            // All vertices of an object share one weight array; each owns the run of weightCount
            // entries that begins at firstWeight.
            sum += o.weights[v.firstWeight + i].weight;
        }
        ASSERT_NEAR(sum, 1.0f, 1e-4f);
    }
}

TEST(CrowAssets, BodyPartsAreOpaqueOnlyFeatherEdgesFallBelowTheAlphaReference) {
    model::MeshData d;
    ASSERT_TRUE(model::parseEmd(file("Meshes/Crow.emd").bytes, d));
    const auto& tga = file("Texture/Crow1_01.tga").bytes;
    const model::MeshObject& o = d.objects[0];
    const AtlasRect cards[] = {crow_atlas::kFlightFeather, crow_atlas::kTailFeather};
    std::size_t opaqueCorners = 0, cardCorners = 0;
    for (const model::ModelVertex& v : o.vertices) {
        for (std::uint32_t c = 0; c < v.cornerCount; ++c) {
            const model::CornerKey& k = o.corners[v.firstCorner + c];
            // -1 stands for a vertex without coordinates. It has to be ruled out before the cast
            // below, which would turn it into a huge unsigned index.
            ASSERT_GE(k.uv0, 0);
            // uv0 counts from the start of the vertex's own first list, so that list's offset is
            // added: with first = 40 and uv0 = 3 the pair is uvs[43].
            const model::UvPair uv =
                o.uvs[o.uvLists[v.firstUvList].first + static_cast<std::uint32_t>(k.uv0)];
            const bool card = insideRect(cards[0], uv.u, uv.v) || insideRect(cards[1], uv.u, uv.v);
            if (card) {
                ++cardCorners;
            } else {
                ++opaqueCorners;
                // Sampled a little inside the corner too, as filtering would.
                ASSERT_GE(alphaAt(tga, uv.u, uv.v), 150) << uv.u << " " << uv.v;
            }
        }
    }
    // Neither kind of corner may be absent, or the loop above would pass without having tested it.
    EXPECT_GT(opaqueCorners, 0u);
    EXPECT_GT(cardCorners, 0u);
    // The painted regions of the opaque parts are opaque throughout; the feathers' surround is clear
    // and their shafts and vanes are solid.
    for (const AtlasRect& r : {crow_atlas::kBody, crow_atlas::kHead, crow_atlas::kCoverts, crow_atlas::kBeak,
                               crow_atlas::kEye, crow_atlas::kScales, crow_atlas::kMouth}) {
        // Steps from 0.01 to about 0.99 give 21 samples along each axis, 441 per rectangle, all
        // kept slightly away from the border.
        for (float s = 0.01f; s < 1.0f; s += 0.049f) {
            for (float t = 0.01f; t < 1.0f; t += 0.049f) {
                const Vec2 uv = r.at(s, t);
                ASSERT_EQ(alphaAt(tga, uv.x, uv.y), 255);
            }
        }
    }
    for (const AtlasRect& r : cards) {
        // s stays at the middle of the card while t moves across it, so the three samples cross
        // from the clear surround to the shaft and on to the vane.
        EXPECT_EQ(alphaAt(tga, r.at(0.5f, 0.02f).x, r.at(0.5f, 0.02f).y), 0);    // beside the vane
        EXPECT_EQ(alphaAt(tga, r.at(0.5f, 0.5f).x, r.at(0.5f, 0.5f).y), 255);    // the shaft
        EXPECT_GE(alphaAt(tga, r.at(0.5f, 0.62f).x, r.at(0.5f, 0.62f).y), 150);  // the inner vane
    }
}

TEST(CrowAssets, ClipsLoopFromRestWithKeysEndingAtTheDuration) {
    model::MeshData mesh;
    ASSERT_TRUE(model::parseEmd(file("Meshes/Crow.emd").bytes, mesh));
    const Skeleton rig = crowSkeleton();
    const std::map<std::string, std::uint32_t> durations = {{"Crow1.esa", 2333}};
    for (const char* name :
         {"Crow1.esa", "Crow2.esa", "Crow3_1.esa", "Crow3_2.esa", "Crow4.esa", "Crow5.esa"}) {
        SCOPED_TRACE(name);
        model::ModelAnimation a;
        ASSERT_TRUE(model::parseEsa(file(std::string("Meshes/") + name).bytes, mesh.bones.size(), a));
        // The key count below holds only when the duration is no multiple of the interval. A 2333
        // ms clip with keys every 100 ms would have 24 keys from 0 to 2300 and one more at 2333,
        // which is 23 + 2. An exact multiple would need one fewer.
        ASSERT_NE(a.duration % a.keyInterval, 0u);
        if (durations.count(name) != 0) {
            EXPECT_EQ(a.duration, durations.at(name));
        }
        for (std::size_t b = 0; b < a.tracks.size(); ++b) {
            const model::BoneTrack& t = a.tracks[b];
            ASSERT_EQ(t.positionKeys.size(), a.duration / a.keyInterval + 2);
            ASSERT_EQ(t.rotationKeys.size(), t.positionKeys.size());
            EXPECT_EQ(t.positionKeys.back().time, static_cast<std::int32_t>(a.duration));
            // First and last keys are the rest pose: the bone's head, no turn.
            for (const auto* k : {&t.positionKeys.front(), &t.positionKeys.back()}) {
                // Track b is compared with rig bone b, so the clip and the skeleton must number
                // their bones alike.
                EXPECT_NEAR(k->x, rig.bones()[b].head.x, 1e-4f);
                EXPECT_NEAR(k->y, rig.bones()[b].head.y, 1e-4f);
                EXPECT_NEAR(k->z, rig.bones()[b].head.z, 1e-4f);
            }
            for (const auto* k : {&t.rotationKeys.front(), &t.rotationKeys.back()}) {
                // w is the cosine of half the turn, so 1 means no turn. The sign is dropped
                // because a quaternion and its negative are the same rotation.
                EXPECT_NEAR(std::abs(k->w), 1.0f, 1e-5f);
            }
        }
    }
}

TEST(CrowAssets, CallingClipsOpenTheBeakWidestWhenTheCallIsHeard) {
    const Skeleton rig = crowSkeleton();
    const std::uint32_t jaw = rig.index("jaw");
    const std::vector<NamedMotion> clips = crowMotions(rig);
    // clip is a position in the list crowMotions() returns, so reordering that list means changing
    // these numbers too. Entries 2 and 3 share one call time.
    const struct {
        std::size_t clip;
        float callMs;
    } calls[] = {{0, kCrow1CallMs}, {2, kCrow3CallMs}, {3, kCrow3CallMs}};
    for (const auto& c : calls) {
        const Motion& m = clips[c.clip].motion;
        float widest = 0, when = -1;
        for (float t = 0; t <= static_cast<float>(m.duration()); t += 10) {
            const float w = m.local(jaw, t).rotation.w;  // cos(angle / 2): smallest when widest
            // Rounding can leave |w| slightly above 1, where acos gives NaN and the comparison
            // below would be false. The 20 degree limit corresponds to |w| of about 0.985.
            const float angle = 2.0f * std::acos(std::clamp(std::abs(w), 0.0f, 1.0f));
            // The strict comparison keeps the earliest of equal maxima, so a beak held open is
            // timed by the start of the hold, to the 10 ms step of the loop.
            if (angle > widest) {
                widest = angle;
                when = t;
            }
        }
        EXPECT_NEAR(when, c.callMs, 60.0f) << clips[c.clip].file;
        EXPECT_GT(widest, radians(20.0f)) << clips[c.clip].file;
    }
}
