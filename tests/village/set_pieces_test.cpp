#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>

#include "assets/models/primitives.hpp"
#include "assets/village/set_pieces.hpp"
#include "assets/village/terrain.hpp"
#include "assets/village/view_closing.hpp"

namespace {

using namespace assets::village;

Mesh joined(std::vector<Part> parts) {
    Mesh all;
    for (const Part& p : parts) {
        all.append(p.mesh);
    }
    return all;
}

// Every piece stands on the ground where it is put (no gap under it), rises to about the height
// asked and no higher than a little over it, is closed with its faces outward where it is one
// body, and stays cheap.
TEST(SetPieces, EachPieceStandsOnTheGroundAtItsHeight) {
    const Place at{600.0f, -1500.0f};
    const Place to{at.x + 240.0f, at.z + 60.0f};
    struct Case {
        std::string what;
        std::function<void(SetPieces&)> place;
        float height;
        bool closed;
        std::size_t mostTriangles;
    };
    const Case cases[] = {
        {"fir clump", [&](SetPieces& s) { s.firClump(at, 130.0f, 300.0f, 11); }, 300.0f, false, 600},
        {"lone fir", [&](SetPieces& s) { s.firClump(at, 0.0f, 220.0f, 12); }, 220.0f, false, 100},
        {"hedge", [&](SetPieces& s) { s.hedge(at, to, 120.0f, 13); }, 120.0f, true, 200},
        {"stone wall", [&](SetPieces& s) { s.stoneWall(at, to, 60.0f, 14); }, 60.0f, true, 100},
        {"bush", [&](SetPieces& s) { s.bush(at, 90.0f, 15); }, 90.0f, true, 100},
        {"woodpile", [&](SetPieces& s) { s.woodpile(at, 30.0f, 140.0f, 16); }, 14.0f * 1.7f * 2 + 28.0f,
         false, 250},
    };
    for (const Case& c : cases) {
        SetPieces pieces;
        c.place(pieces);
        const std::size_t triangles = pieces.triangles();
        const Mesh m = joined(std::move(pieces).parts("Test"));
        ASSERT_FALSE(m.faces.empty()) << c.what;
        EXPECT_EQ(m.faces.size(), triangles) << c.what;
        EXPECT_LE(m.faces.size(), c.mostTriangles) << c.what;
        float tallest = -1e9f, lowestGap = 1e9f;
        for (const Vec3& p : m.positions) {
            const float over = p.y - groundHeight(p.x, p.z);
            tallest = std::max(tallest, over);
            lowestGap = std::min(lowestGap, over);
        }
        EXPECT_LE(lowestGap, 1.0f) << c.what << " floats above the ground";
        EXPECT_GE(tallest, c.height * 0.7f) << c.what;
        EXPECT_LE(tallest, c.height * 1.25f) << c.what;
        if (c.closed) {
            EXPECT_GT(assets::models::signedVolume(m), 0.0f) << c.what << " faces inward";
        }
    }
}

// What closes the open-country views keeps to its own rules, checked on the mesh rather than on
// the spots it was planned from: no point of it rises into the cameras' or flyers' ways or a sight
// line, or stands behind the crow where its close shot sees it against the sky.
TEST(SetPieces, TheOutskirtsKeepOutOfTheWaysAndTheCrowsSky) {
    SetPieces pieces;
    const ClosingFigures figures = closeOutskirts(pieces);
    std::printf("[outskirts] %d open rays, %d closed by %d fir clumps, %d hedges, %d walls: %zu triangles\n",
                figures.rays, figures.closed, figures.clumps, figures.hedges, figures.walls,
                figures.triangles);
    EXPECT_GT(figures.closed, 0);
    EXPECT_GT(figures.clumps + figures.hedges + figures.walls, 0);
    const Mesh m = joined(std::move(pieces).parts("Outskirts"));
    int intruding = 0, behindCrow = 0;
    for (const Vec3& p : m.positions) {
        const float over = p.y - groundHeight(p.x, p.z);
        intruding += over > standingRoom(p.x, p.z) + 5.0f ? 1 : 0;
        behindCrow += behindTheCrow(p.x, p.y, p.z) ? 1 : 0;
    }
    EXPECT_EQ(intruding, 0) << "of " << m.positions.size() << " points";
    EXPECT_EQ(behindCrow, 0) << "of " << m.positions.size() << " points";
}

}  // namespace
