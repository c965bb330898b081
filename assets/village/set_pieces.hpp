#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "assets/village/parts.hpp"
#include "world/named_places.hpp"

// The pieces that close a view where the land runs on: dark fir clumps, hedgerows, dry-stone
// walls, woodpiles and bushes, each placed at a spot on the ground and built low-poly, for they
// stand far off in the fog where only their outline and their baked light are seen. Each piece
// follows the ground it stands on.
namespace assets::village {

using ::world::Place;

// Sixteen ways round a point, every 22.5 degrees from east (written out, so every compiler makes
// the same village).
inline constexpr float kAround[16][2] = {
    {1.0000000f, 0.0000000f},   {0.9238795f, 0.3826834f},   {0.7071068f, 0.7071068f},
    {0.3826834f, 0.9238795f},   {0.0000000f, 1.0000000f},   {-0.3826834f, 0.9238795f},
    {-0.7071068f, 0.7071068f},  {-0.9238795f, 0.3826834f},  {-1.0000000f, 0.0000000f},
    {-0.9238795f, -0.3826834f}, {-0.7071068f, -0.7071068f}, {-0.3826834f, -0.9238795f},
    {-0.0000000f, -1.0000000f}, {0.3826834f, -0.9238795f},  {0.7071068f, -0.7071068f},
    {0.9238795f, -0.3826834f}};

class SetPieces {
  public:
    // A clump of firs round `at`, `radius` across its feet, its tallest tip `height` above the
    // ground; the firs shrink towards the clump's rim.
    void firClump(Place at, float radius, float height, std::uint32_t seed);
    // A hedgerow from `from` to `to`, `height` tall, ragged along its top.
    void hedge(Place from, Place to, float height, std::uint32_t seed);
    // A dry-stone wall from `from` to `to`, `height` tall, its coping uneven.
    void stoneWall(Place from, Place to, float height, std::uint32_t seed);
    // A stack of cut logs, `length` long, lying along `heading` (degrees, 0 east, 90 north).
    void woodpile(Place at, float heading, float length, std::uint32_t seed);
    // A round, lumpy bush `size` tall.
    void bush(Place at, float size, std::uint32_t seed);

    // How many triangles the pieces have so far.
    std::size_t triangles() const;

    // Adds every piece of `other`.
    void append(const SetPieces& other);

    // Whether `fits` holds for every point of every piece.
    bool everyPoint(const std::function<bool(const Vec3&)>& fits) const;

    // The pieces as parts of the environment's `object`, grouped by what they are made of.
    std::vector<Part> parts(const std::string& object) &&;

  private:
    Mesh needles_, stone_, wood_, leaves_;
};

}  // namespace assets::village
