/*
 * Checks that MeshReadAhead hands out meshes in the order given to start, with the result that
 * parsing the bytes directly gives. The bytes come from a map in memory through the extract
 * callback. A take must name the next path of the list; otherwise it is not served and the caller
 * has to read the mesh itself.
 */
#include "scene/mesh_read_ahead.hpp"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "model/emd_parser.hpp"
#include "scene_fixture.hpp"

namespace {

using Files = std::map<std::string, std::vector<std::uint8_t>, std::less<>>;

// The callback keeps a reference to the map, so the map has to outlive the reading. The tests
// declare it before the MeshReadAhead, which is therefore destroyed first.
scene::MeshReadAhead::Extract from(const Files& files) {
    return [&files](std::string_view path, std::vector<std::uint8_t>& out) {
        const auto it = files.find(path);
        if (it == files.end()) {
            out.clear();
            return false;
        }
        out = it->second;
        return true;
    };
}

// The flags start out false, so a take that is refused without touching its outputs reads as
// neither extracted nor parsed.
struct Taken {
    bool served = false;
    bool extracted = false;
    bool parsed = false;
    model::MeshData mesh;
};

Taken take(scene::MeshReadAhead& ahead, std::string_view path) {
    Taken t;
    t.served = ahead.take(path, t.extracted, t.mesh, t.parsed);
    return t;
}

TEST(MeshReadAhead, HandsOutInOrderWhatParsingItselfGives) {
    const Files files = {{"Meshes\\a.emd", scenefix::quadMesh("Stone.jpg")},
                         {"Meshes\\b.emd", scenefix::skinnedMesh()},
                         {"Meshes\\junk.emd", {1, 2, 3, 4}}};
    scene::MeshReadAhead ahead;
    // The two bad entries stand between the good ones to show that a failure uses up its own turn
    // and does not hold up b.emd.
    ahead.start({"Meshes\\a.emd", "Meshes\\missing.emd", "Meshes\\junk.emd", "Meshes\\b.emd"}, from(files));

    const Taken a = take(ahead, "Meshes\\a.emd");
    ASSERT_TRUE(a.served);
    EXPECT_TRUE(a.extracted);
    EXPECT_TRUE(a.parsed);
    model::MeshData direct;
    ASSERT_TRUE(model::parseEmd(files.at("Meshes\\a.emd"), direct));
    ASSERT_EQ(a.mesh.objects.size(), direct.objects.size());
    EXPECT_EQ(a.mesh.objects[0].drawVertexCount, direct.objects[0].drawVertexCount);
    EXPECT_EQ(a.mesh.objects[0].corners.size(), direct.objects[0].corners.size());
    ASSERT_EQ(a.mesh.materials.size(), 1u);
    EXPECT_EQ(a.mesh.materials[0].textureName, "Stone.jpg");

    // Served but not extracted: the caller learns that the file is missing and need not look
    // again.
    const Taken missing = take(ahead, "Meshes\\missing.emd");
    EXPECT_TRUE(missing.served);
    EXPECT_FALSE(missing.extracted);
    EXPECT_FALSE(missing.parsed);
    const Taken junk = take(ahead, "Meshes\\junk.emd");
    EXPECT_TRUE(junk.served);
    EXPECT_TRUE(junk.extracted);
    EXPECT_FALSE(junk.parsed);
    const Taken b = take(ahead, "Meshes\\b.emd");
    ASSERT_TRUE(b.served);
    EXPECT_TRUE(b.parsed);
    EXPECT_FALSE(b.mesh.bones.empty());
    // Past the end, nothing more is served: the caller reads for itself.
    EXPECT_FALSE(take(ahead, "Meshes\\a.emd").served);
}

TEST(MeshReadAhead, APathOutOfTurnOrAfterStoppingIsLeftToTheCaller) {
    const Files files = {{"Meshes\\a.emd", scenefix::quadMesh()}, {"Meshes\\b.emd", scenefix::quadMesh()}};
    scene::MeshReadAhead ahead;
    EXPECT_FALSE(take(ahead, "Meshes\\a.emd").served);  // never started
    ahead.start({"Meshes\\a.emd", "Meshes\\b.emd"}, from(files));
    // Asking for b too early must not use up a's turn, which the next line takes.
    EXPECT_FALSE(take(ahead, "Meshes\\b.emd").served);
    EXPECT_TRUE(take(ahead, "Meshes\\a.emd").served);
    // Stopping with a mesh not taken lets it go, and serves nothing after.
    ahead.stop();
    EXPECT_FALSE(take(ahead, "Meshes\\b.emd").served);
    // Started again, it reads the new list.
    ahead.start({"Meshes\\b.emd"}, from(files));
    EXPECT_TRUE(take(ahead, "Meshes\\b.emd").parsed);
}

}  // namespace
