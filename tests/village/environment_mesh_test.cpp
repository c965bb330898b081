/*
 * Checks the shape and the pictures of the shipped environment mesh against the constants of the
 * world layout. The mesh is parsed once for the whole suite and flattened into a list of
 * triangles, which the tests then share and only read. Most height checks drop a vertical ray
 * through that list and compare the first opaque surface it meets with an expected height. The
 * last test leaves geometry aside and looks up each material's texture and lightmap in the packed
 * media archive.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <vector>

#include "media/media_archive.hpp"
#include "model/emd_parser.hpp"
#include "world/world_layout.hpp"

namespace {

namespace fs = std::filesystem;
namespace w = ::world;

// A file that cannot be opened gives an empty vector, which the callers check for.
std::vector<std::uint8_t> readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// One face with its corner positions resolved. The alpha flag comes from its face group and makes
// groundBelow pass through it.
struct Triangle {
    model::Vector3 p[3];
    bool alpha;
};

// The shipped environment as the build left it for packing, and its triangles in world units
// (it is authored at scale 1 round the map's box centre, so file space is world space).
class ShippedEnvironment : public ::testing::Test {
  protected:
    // Runs once before the first test, so the results live in static members. An empty file never
    // reaches the parser and leaves parsed_ false.
    static void SetUpTestSuite() {
        const std::vector<std::uint8_t> bytes =
            readFile(fs::path(GRAVEMOOR_MEDIA_DIR) / "stage453/Meshes/env.EMD");
        parsed_ = !bytes.empty() && model::parseEmd(bytes, mesh_);
        for (const model::MeshObject& o : mesh_.objects) {
            // Face indices count draw vertices, while positions belong to model vertices that each
            // own a run of them. This table leads back: a vertex with firstCorner 4 and
            // cornerCount 3 fills entries 4 to 6 with its own number. The at calls throw on an
            // index outside the table.
            std::vector<std::uint32_t> owner(o.drawVertexCount);
            for (std::uint32_t v = 0; v < o.vertices.size(); ++v) {
                for (std::uint32_t c = 0; c < o.vertices[v].cornerCount; ++c) {
                    owner.at(o.vertices[v].firstCorner + c) = v;
                }
            }
            for (const model::FaceGroup& g : o.groups) {
                // Takes whole triples only: 7 indices give two triangles and the last index is
                // ignored.
                for (std::size_t i = 0; i + 2 < g.indices.size(); i += 3) {
                    Triangle t{};
                    for (int k = 0; k < 3; ++k) {
                        t.p[k] = o.vertices[owner.at(g.indices[i + static_cast<std::size_t>(k)])].position;
                    }
                    t.alpha = g.alpha;
                    triangles_.push_back(t);
                }
            }
        }
    }
    // A fatal failure here keeps the test body from running, so no test measures an empty mesh.
    void SetUp() override { ASSERT_TRUE(parsed_) << "env.EMD missing or unreadable"; }

    // The first opaque surface a ray going straight down from (x, from, z) meets.
    static std::optional<float> groundBelow(float x, float z, float from) {
        std::optional<float> best;
        for (const Triangle& t : triangles_) {
            if (t.alpha) {
                continue;
            }
            const model::Vector3 a = t.p[0], b = t.p[1], c = t.p[2];
            // Twice the signed area of the triangle seen from above. It is near zero for upright
            // walls, which a vertical ray cannot cross at a single point, and skipping them avoids
            // a division by zero.
            const float d = (b.x - a.x) * (c.z - a.z) - (c.x - a.x) * (b.z - a.z);
            if (std::fabs(d) < 1e-9f) {
                continue;
            }
            // Weights of b and c at the point. With a (0, 0), b (2, 0) and c (0, 2) in x and z,
            // the point (0.5, 1) has d = 4, u = 0.25 and v = 0.5, so it lies inside. Dividing by
            // the signed d makes the winding irrelevant.
            const float u = ((x - a.x) * (c.z - a.z) - (c.x - a.x) * (z - a.z)) / d;
            const float v = ((b.x - a.x) * (z - a.z) - (x - a.x) * (b.z - a.z)) / d;
            if (u < 0 || v < 0 || u + v > 1) {
                continue;
            }
            const float y = a.y + u * (b.y - a.y) + v * (c.y - a.y);
            // Keeps the highest hit not above the start; a surface exactly at the start counts.
            if (y <= from && (!best || y > *best)) {
                best = y;
            }
        }
        return best;
    }

    static inline model::MeshData mesh_;
    static inline bool parsed_ = false;
    static inline std::vector<Triangle> triangles_;
};

TEST_F(ShippedEnvironment, BoxIsTheMapsBoxSoTheLoaderMovesNothing) {
    // The limits start inside out, so the first vertex sets both.
    model::Vector3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
    for (const model::MeshObject& o : mesh_.objects) {
        for (const model::ModelVertex& v : o.vertices) {
            lo = {std::min(lo.x, v.position.x), std::min(lo.y, v.position.y), std::min(lo.z, v.position.z)};
            hi = {std::max(hi.x, v.position.x), std::max(hi.y, v.position.y), std::max(hi.z, v.position.z)};
        }
    }
    EXPECT_NEAR((lo.x + hi.x) * 0.5f, w::kEnvironmentCentre.x, 0.01f);
    EXPECT_NEAR((lo.y + hi.y) * 0.5f, w::kEnvironmentCentre.y, 0.01f);
    EXPECT_NEAR((lo.z + hi.z) * 0.5f, w::kEnvironmentCentre.z, 0.01f);
    EXPECT_NEAR(hi.y - lo.y, w::kEnvironmentHeight, 0.01f);
}

TEST_F(ShippedEnvironment, GroundMeetsTheFixedPoints) {
    // The start height picks the surface: from -760 the graveyard ray ignores whatever lies
    // higher. The chimney ray is moved 32 sideways to land on the rim.
    const struct {
        const char* what;
        float x, z, from, expected, tolerance;
    } cases[] = {
        {"crow's post top", w::kCrowCentre.x, w::kCrowCentre.z, w::kCrowCentre.y, -661.036f, 0.05f},
        {"graveyard under the skeletons", -470.0f, -955.0f, -760.0f, -794.0f, 2.0f},
        {"hollow under the big pumpkin", w::kPumpkinCentre.x, w::kPumpkinCentre.z, w::kPumpkinCentre.y,
         -902.8f, 2.0f},
        {"chimney rim", w::kChimneyTop.x + 32.0f, w::kChimneyTop.z, 0.0f, w::kChimneyTop.y, 0.05f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<float> y = groundBelow(c.x, c.z, c.from);
        // Must come before the value is read, since an empty optional has none.
        ASSERT_TRUE(y.has_value());
        EXPECT_NEAR(*y, c.expected, c.tolerance);
    }
}

TEST_F(ShippedEnvironment, NothingRisesAboveTheChimneyMouthOverTheHut) {
    const w::Box box = w::kExplosionBox;
    // Samples the box every 6 units in x and z, so something narrower can fall between two rays.
    for (float x = box.min.x; x <= box.max.x; x += 6.0f) {
        for (float z = box.min.z; z <= box.max.z; z += 6.0f) {
            const std::optional<float> y = groundBelow(x, z, 5000.0f);
            ASSERT_TRUE(y.has_value());
            ASSERT_LE(*y, w::kChimneyTop.y + 0.01f) << "at " << x << ", " << z;
        }
    }
}

TEST_F(ShippedEnvironment, EyeRingIsOpenGroundBelowTheLowestEye) {
    // Straight down from well above the eyes, the first opaque thing is ground under -730.
    for (int i = 0; i < 1440; ++i) {
        // Quarter-degree steps round the origin: i = 360 is a quarter turn, with x about 0 and z
        // the full radius.
        const float a = static_cast<float>(i) * (6.2831853f / 1440.0f);
        const float x = std::cos(a) * w::kEyeRingRadius, z = std::sin(a) * w::kEyeRingRadius;
        // A surface between -730 and -300 is returned and fails the limit below; one above -300 is
        // not seen.
        const std::optional<float> y = groundBelow(x, z, -300.0f);
        ASSERT_TRUE(y.has_value()) << "no ground at " << x << ", " << z;
        ASSERT_LE(*y, -730.0f) << "at " << x << ", " << z;
    }
}

TEST_F(ShippedEnvironment, EveryFaceHasBothCoordinateSetsAndPicturesThatAreArchived) {
    const std::vector<std::uint8_t> archive = readFile(fs::path(GRAVEMOOR_MEDIA_DIR) / "MediaData_453.rar");
    ASSERT_FALSE(archive.empty());
    // The view points into the archive's bytes, so the vector must outlive it.
    const media::ResourceView view{archive.data(), static_cast<std::uint32_t>(archive.size()), 0};
    const std::vector<media::ArchiveEntryInfo> entries = media::listEntries(view);
    auto archived = [&](const std::string& name) {
        for (const media::ArchiveEntryInfo& e : entries) {
            if (media::entryNameMatches(e.name, "Texture\\" + name)) {
                return true;
            }
        }
        return false;
    };
    for (const model::MeshObject& o : mesh_.objects) {
        SCOPED_TRACE(o.name);
        for (const model::CornerKey& c : o.corners) {
            ASSERT_GE(c.uv0, 0);
            ASSERT_GE(c.uv1, 0);
        }
        for (const model::FaceGroup& g : o.groups) {
            // Comes before the cast, which would turn a negative index into a huge one and make at
            // throw.
            ASSERT_GE(g.material, 0);
            const auto& m = mesh_.materials.at(static_cast<std::size_t>(g.material));
            // EXPECT carries on after a failure, so one run names every missing picture.
            EXPECT_TRUE(archived(m.textureName)) << m.textureName;
            EXPECT_TRUE(archived(m.lightmapName)) << m.lightmapName;
        }
    }
}

}  // namespace
