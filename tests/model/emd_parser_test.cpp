/*
 * Feeds the mesh parser documents built in memory and checks both what it builds and what it
 * refuses. Well-formed documents go through writeEmd() and parsed(), which also checks that every
 * byte was used. Broken ones are written by rawEmd() or by hand with a ByteWriter and go to
 * accepts(), which only reports the verdict. Between them the tests cover the numbering of drawing
 * vertices, the alpha rule, bounds, cut-off files, bad indices and the size limits.
 */
#include <gtest/gtest.h>

#include "model/emd_parser.hpp"
#include "model_fixtures.hpp"
#include "platform/byte_io.hpp"

using namespace fixtures;
using platform::ByteWriter;

namespace {

// For documents that must parse. A refusal is recorded as a failure but the data is still
// returned, so the caller's own checks run on whatever was filled in.
model::MeshData parsed(const EmdDocument& d) {
    const std::vector<std::uint8_t> bytes = writeEmd(d);
    model::MeshData data;
    EXPECT_TRUE(model::parseEmd(bytes, data));
    EXPECT_EQ(data.bytesRead, bytes.size());
    return data;
}

bool accepts(const std::vector<std::uint8_t>& bytes) {
    model::MeshData data;
    return model::parseEmd(bytes, data);
}

// The writer refuses inconsistent documents; this one writes any document field by field.
std::vector<std::uint8_t> rawEmd(const EmdDocument& d) {
    // Writes a single object, the first, and the object count is fixed at 1 to match.
    ByteWriter w;
    // The length is given because the zero byte belongs to the signature; without it the view
    // would end after three characters.
    w.raw(std::string_view("emd\0", 4));
    w.u16(0x0300);
    w.u32(static_cast<std::uint32_t>(d.materials.size()));
    for (const EmdMaterial& m : d.materials) {
        // The material's values only have to be present for these tests, so they are constants.
        for (int i = 0; i < 10; ++i) {
            w.f32(0.5f);
        }
        w.u32(1);
        w.u32(1);
        w.cstring(m.texture);
        w.cstring(m.lightmap);
    }
    w.u32(static_cast<std::uint32_t>(d.bones.size()));
    for (const EmdBone& b : d.bones) {
        w.cstring(b.name);
        w.i32(b.parent);
    }
    w.u32(1);
    const EmdObject& o = d.objects[0];
    w.cstring(o.name);
    w.u32(static_cast<std::uint32_t>(o.vertices.size()));
    for (const EmdVertex& v : o.vertices) {
        w.f32(v.position.x);
        w.f32(v.position.y);
        w.f32(v.position.z);
        w.u32(static_cast<std::uint32_t>(v.weights.size()));
        for (const EmdWeight& x : v.weights) {
            w.u32(x.bone);
            w.f32(x.weight);
            w.f32(0), w.f32(0), w.f32(0);
        }
        w.u32(static_cast<std::uint32_t>(v.normals.size()));
        for (const EmdNormal& n : v.normals) {
            w.f32(0), w.f32(0), w.f32(1);
            // No count is written here: the reader expects one offset per weight of the vertex. A
            // document whose normals have more or fewer offsets than that would shift every field
            // after them.
            for (const EmdWeight& x : n.offsets) {
                w.u32(x.bone);
                w.f32(x.weight);
                w.f32(0), w.f32(0), w.f32(1);
            }
        }
        w.u32(static_cast<std::uint32_t>(v.uvLists.size()));
        for (const auto& list : v.uvLists) {
            w.u32(static_cast<std::uint32_t>(list.size()));
            for (Vec2 uv : list) {
                w.f32(uv.x), w.f32(uv.y);
            }
        }
    }
    w.u32(static_cast<std::uint32_t>(o.groups.size()));
    for (const EmdGroup& g : o.groups) {
        w.i32(g.material);
        w.u32(static_cast<std::uint32_t>(g.faces.size()));
        // Positions of all faces come first, then all normals, then the coordinate sets; the three
        // are not interleaved face by face.
        for (const EmdFace& f : g.faces) {
            w.u32(f.position[0]), w.u32(f.position[1]), w.u32(f.position[2]);
        }
        for (const EmdFace& f : g.faces) {
            w.u32(f.normal[0]), w.u32(f.normal[1]), w.u32(f.normal[2]);
        }
        w.u32(static_cast<std::uint32_t>(g.uvSets.size()));
        // Only the number of sets is stored. Each set must hold one entry per face, as the reader
        // takes its length from the face count.
        for (const auto& set : g.uvSets) {
            for (const auto& t : set) {
                w.u32(t[0]), w.u32(t[1]), w.u32(t[2]);
            }
        }
    }
    return w.bytes();
}

}  // namespace

TEST(EmdParser, DrawingVerticesAreDistinctCornerCombinations) {
    // Shared normal and coordinates at the diagonal: one drawing vertex per position.
    model::MeshData d = parsed(quad());
    ASSERT_EQ(d.objects.size(), 1u);
    const model::MeshObject& o = d.objects[0];
    EXPECT_EQ(o.drawVertexCount, 4u);
    // Both triangles use the corners at positions 0 and 2 unchanged, so six corners share four
    // drawing vertices.
    EXPECT_EQ(o.groups[0].indices, (std::vector<std::uint16_t>{0, 1, 2, 0, 2, 3}));

    // The second face sees positions 0 and 2 with their second normal: they get two drawing
    // vertices each, numbered position by position.
    EmdDocument creased = quad();
    creased.objects[0].vertices[0].normals.push_back({Vec3{1, 0, 0}, {}});
    creased.objects[0].vertices[2].normals.push_back({Vec3{1, 0, 0}, {}});
    // The second face is made of positions 0, 2 and 3, so its corners 0 and 1 are the ones to
    // receive the new normals.
    creased.objects[0].groups[0].faces[1].normal[0] = 1;
    creased.objects[0].groups[0].faces[1].normal[1] = 1;
    d = parsed(creased);
    const model::MeshObject& c = d.objects[0];
    EXPECT_EQ(c.drawVertexCount, 6u);
    // Position 0 takes numbers 0 and 1 and position 1 takes 2, so position 2 starts at 3. Position
    // 3 gets 5, and the second face reads 1, 4, 5.
    EXPECT_EQ(c.vertices[2].firstCorner, 3u);
    EXPECT_EQ(c.vertices[2].cornerCount, 2u);
    EXPECT_EQ(c.groups[0].indices, (std::vector<std::uint16_t>{0, 2, 3, 1, 4, 5}));
    EXPECT_EQ(c.corners[1], (model::CornerKey{1, 0, -1}));

    // Different first coordinates also split; with one list the second index is -1.
    EmdDocument seams = quad();
    seams.objects[0].vertices[0].uvLists[0].push_back({0.9f, 0.9f});
    // Only the second face uses the new pair at position 0, so that position splits and the total
    // goes from 4 to 5.
    seams.objects[0].groups[0].uvSets[0][1][0] = 1;
    d = parsed(seams);
    EXPECT_EQ(d.objects[0].drawVertexCount, 5u);
    EXPECT_EQ(d.objects[0].corners[1], (model::CornerKey{0, 1, -1}));

    // With two lists and two sets the second index is read too.
    EmdDocument two = quad();
    for (EmdVertex& v : two.objects[0].vertices) {
        v.uvLists.push_back({Vec2{0.1f, 0.2f}, Vec2{0.3f, 0.4f}});
    }
    two.objects[0].groups[0].uvSets.push_back(two.objects[0].groups[0].uvSets[0]);
    // The first face now takes second coordinate 1 at position 0, while the other face keeps 0
    // there.
    two.objects[0].groups[0].uvSets[1][0][0] = 1;
    d = parsed(two);
    // {0, 0, 1} stands before {0, 0, 0}, so the corners of one position are kept in order of first
    // use and not sorted.
    EXPECT_EQ(d.objects[0].corners[0], (model::CornerKey{0, 0, 1}));
    EXPECT_EQ(d.objects[0].drawVertexCount, 5u);
}

TEST(EmdParser, AlphaGroupsFollowTheTextureNamesLastLetter) {
    // Names ending in a or s, in either case for a, make the group alpha; g, p and an empty name
    // do not. Material -1 has no texture name to look at, so it gives false even beside a .tga.
    const struct {
        const char* texture;
        std::int32_t material;
        bool alpha;
    } cases[] = {{"Crow1_01.tga", 0, true}, {"LEAVES.TGA", 0, true}, {"fur.dds", 0, true},
                 {"Stone.jpg", 0, false},   {"", 0, false},          {"Crow1_01.tga", -1, false},
                 {"moon.bmp", 0, false}};
    for (const auto& c : cases) {
        EmdDocument d = quad(c.texture);
        d.objects[0].groups[0].material = c.material;
        EXPECT_EQ(parsed(d).objects[0].groups[0].alpha, c.alpha) << c.texture << " " << c.material;
    }
}

TEST(EmdParser, HeaderRulesAndObjectsWithoutFaces) {
    EmdDocument d = quad();
    d.objects.push_back({"Empty", {vertex({5, 5, 5})}, {}});
    d.objects.push_back({"Nothing", {}, {}});
    std::vector<std::uint8_t> bytes = writeEmd(d);
    // The count occupies bytes 6 to 9, after the signature and version. It now reads 0x34120001,
    // yet one material is expected, so the high half must be ignored.
    bytes[8] = 0x12;  // high half of the material count
    bytes[9] = 0x34;
    model::MeshData data;
    ASSERT_TRUE(model::parseEmd(bytes, data));
    ASSERT_EQ(data.materials.size(), 1u);
    EXPECT_EQ(data.objects[1].drawVertexCount, 0u);
    // The position of the faceless object still widens the bounds; the empty one adds nothing.
    EXPECT_EQ(data.boundsMax.x, 5.0f);
    // A single position is its own centre, so the radius is 0 even though it lies away from the
    // origin.
    EXPECT_EQ(data.objects[1].radius, 0.0f);
    // Half the diagonal of a square with side 1: sqrt(0.25 + 0.25).
    EXPECT_EQ(data.objects[0].radius, std::sqrt(0.5f));
    EXPECT_EQ(data.objects[0].centre.y, 0.5f);

    bytes[3] = 'x';
    EXPECT_FALSE(accepts(bytes));
    // The signature is repaired before the version is changed, so the second refusal can only come
    // from the version.
    bytes[3] = 0;
    bytes[4] = 0x01;  // version 0x0301
    EXPECT_FALSE(accepts(bytes));
}

TEST(EmdParser, EveryTruncationIsRefused) {
    EmdDocument d = skinnedQuad();
    d.objects[0].name = "Wing";
    const std::vector<std::uint8_t> bytes = writeEmd(d);
    // Every length from empty to one byte short is tried, so each count, string and array is cut
    // somewhere inside.
    for (std::size_t n = 0; n < bytes.size(); ++n) {
        const std::vector<std::uint8_t> prefix(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n));
        ASSERT_FALSE(accepts(prefix)) << n;
    }
    // Trailing bytes are not part of any object.
    std::vector<std::uint8_t> longer = bytes;
    longer.push_back(0xAB);
    model::MeshData data;
    ASSERT_TRUE(model::parseEmd(longer, data));
    // Extra bytes do not lead to a refusal; a caller can tell them from bytesRead being smaller
    // than the input.
    EXPECT_EQ(data.bytesRead, bytes.size());
}

TEST(EmdParser, IndicesOutOfRangeAreRefused) {
    struct Case {
        const char* what;
        // A plain function pointer is enough because the lambdas in the table capture nothing.
        void (*spoil)(EmdDocument&);
    };
    const Case cases[] = {
        {"weight bone", [](EmdDocument& d) { d.objects[0].vertices[1].weights[0].bone = 2; }},
        {"normal offset bone",
         [](EmdDocument& d) { d.objects[0].vertices[1].normals[0].offsets[0].bone = 7; }},
        {"material", [](EmdDocument& d) { d.objects[0].groups[0].material = 1; }},
        {"material below -1", [](EmdDocument& d) { d.objects[0].groups[0].material = -2; }},
        {"position", [](EmdDocument& d) { d.objects[0].groups[0].faces[1].position[2] = 4; }},
        {"normal", [](EmdDocument& d) { d.objects[0].groups[0].faces[0].normal[1] = 1; }},
        {"coordinate", [](EmdDocument& d) { d.objects[0].groups[0].uvSets[0][1][2] = 1; }},
        {"too few sets", [](EmdDocument& d) { d.objects[0].groups[0].uvSets.clear(); }},
        {"second list without its set",
         [](EmdDocument& d) { d.objects[0].vertices[3].uvLists.push_back({Vec2{}}); }},
        {"third list without its set",
         [](EmdDocument& d) {
             // Two lists and two sets everywhere, and one vertex with a third list.
             for (auto& v : d.objects[0].vertices) {
                 v.uvLists.push_back({Vec2{}});
             }
             auto& sets = d.objects[0].groups[0].uvSets;
             // The added set has as many faces as the first, so the file still reads in step and
             // the third list is the only thing wrong.
             sets.push_back(std::vector<std::array<std::uint32_t, 3>>(sets[0].size(), {0, 0, 0}));
             d.objects[0].vertices[2].uvLists.push_back({Vec2{}});
         }},
    };
    // Shows first that rawEmd() writes a readable file when nothing is spoiled; otherwise the
    // refusals below would prove nothing.
    ASSERT_TRUE(accepts(rawEmd(skinnedQuad())));
    for (const Case& c : cases) {
        // A new document for each case, so that exactly one thing is wrong at a time.
        EmdDocument d = skinnedQuad();
        c.spoil(d);
        EXPECT_FALSE(accepts(rawEmd(d))) << c.what;
    }
}

TEST(EmdParser, CountsTheBytesCannotHoldAreRefusedAtOnce) {
    // A vertex count of four billion in a tiny image.
    ByteWriter w;
    w.raw(std::string_view("emd\0", 4));
    w.u16(0x0300);
    w.u32(0);
    w.u32(0);
    w.u32(1);
    w.cstring("Huge");
    // The count is the last field written, so not even one vertex follows it. A reader that sized
    // its arrays from it first would ask for many gigabytes.
    w.u32(0xFFFFFFFFu);
    EXPECT_FALSE(accepts(w.bytes()));
}

TEST(EmdParser, SixteenBitIndicesBoundTheDrawingVertices) {
    // One position with one coordinate list of many entries; every corner uses its own entry.
    auto build = [](std::uint32_t faces) {
        EmdDocument d;
        d.materials.push_back(material("a.jpg"));
        EmdObject o;
        o.name = "Fan";
        o.vertices.push_back(vertex({0, 0, 0}, 1, {faces * 3}));
        EmdGroup g = group(0, std::vector<std::array<std::uint32_t, 3>>(faces, {0, 0, 0}));
        for (std::uint32_t f = 0; f < faces; ++f) {
            // Face f uses entries 3f to 3f + 2, so no two corners are alike and the number of
            // drawing vertices is three times the number of faces.
            g.uvSets[0][f] = {3 * f, 3 * f + 1, 3 * f + 2};
        }
        o.groups.push_back(g);
        d.objects.push_back(o);
        return writeEmd(d);
    };
    model::MeshData data;
    ASSERT_TRUE(model::parseEmd(build(21845), data));  // 65535 drawing vertices
    EXPECT_EQ(data.objects[0].drawVertexCount, 65535u);
    // The last of 65535 vertices has index 65534, so 65535 itself is never used as an index.
    EXPECT_EQ(data.objects[0].groups[0].indices.back(), 65534);
    // One more face makes 65538 drawing vertices, too many for 16-bit indices, and the whole file
    // is refused.
    EXPECT_FALSE(accepts(build(21846)));
}

TEST(EmdParser, ObjectsBeyondTheLimitAreIgnored) {
    ByteWriter w;
    w.raw(std::string_view("emd\0", 4));
    w.u16(0x0300);
    w.u32(0);
    w.u32(0);
    // Declares one object more than the 9950 that are written and kept.
    w.u32(9951);
    for (int i = 0; i < 9950; ++i) {
        // The smallest possible object takes nine bytes: an empty name, no vertices and no groups.
        w.cstring("");
        w.u32(0);
        w.u32(0);
    }
    // Taken before the garbage is added, because reading must stop exactly here; trying to read
    // the last declared object would run into the text.
    const std::size_t end = w.bytes().size();
    w.raw("garbage that is no object");
    model::MeshData data;
    ASSERT_TRUE(model::parseEmd(w.bytes(), data));
    EXPECT_EQ(data.objects.size(), 9950u);
    EXPECT_EQ(data.bytesRead, end);
    // None of the objects has a position, so there is nothing to measure bounds from.
    EXPECT_FALSE(data.hasBounds);
}
