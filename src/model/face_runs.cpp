/*
 * Splits a face group's index list into runs, each with a bounding box, so that stretches of it
 * can be culled separately. One pass over the faces finds their middles and the ground extent of
 * those middles, which sets the size of a square. Opaque groups then have their indices rewritten
 * in square order, and runs are cut where the square changes; alpha groups keep their indices and
 * are cut by box size alone. A run's firstFace counts in the final order of group.indices, so
 * anything that copies the indices has to do so after this.
 */
#include "model/face_runs.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

namespace model {

namespace {

// The square's place along a curve that visits neighbouring squares one after another (the bits
// of its two coordinates interleaved).
std::uint32_t curveOrder(std::uint32_t x, std::uint32_t z) {
    std::uint32_t key = 0;
    for (std::uint32_t bit = 0; bit < 16; ++bit) {
        // The bits of x go to the even places and those of z to the odd ones: x = 3, z = 1 gives 5
        // + 2 = 7. Coordinates below kRunCells (16) give keys below 256.
        key |= ((x >> bit) & 1u) << (2 * bit);
        key |= ((z >> bit) & 1u) << (2 * bit + 1);
    }
    return key;
}

std::uint32_t cellOf(float v, float origin, float cell) {
    const float c = std::floor((v - origin) / cell);
    // The farthest middle on the longer side divides to about 16, one past the last square, so it
    // is held at 15.
    return c <= 0.0f ? 0u : (c >= kRunCells - 1 ? kRunCells - 1 : static_cast<std::uint32_t>(c));
}

void take(FaceRun& run, const render::MeshVertex& v) {
    // The box must already hold a real point: growing a zeroed one would stretch it to the origin.
    run.boundsMin = {std::min(run.boundsMin.x, v.x), std::min(run.boundsMin.y, v.y),
                     std::min(run.boundsMin.z, v.z)};
    run.boundsMax = {std::max(run.boundsMax.x, v.x), std::max(run.boundsMax.y, v.y),
                     std::max(run.boundsMax.z, v.z)};
}

// Blended faces stay in their order, cut into runs wherever the next face would widen the run's
// box past a square of the ground.
void orderedRuns(FaceGroup& group, std::span<const render::MeshVertex> vertices, float cell) {
    for (std::uint32_t f = 0; f < group.faceCount; ++f) {
        FaceRun face{f, 1, {}, {}};
        // Indices are used unchecked here; cutIntoRuns has already compared each one with the
        // vertex count.
        const render::MeshVertex& first = vertices[group.indices[std::size_t{f} * 3]];
        face.boundsMin = face.boundsMax = {first.x, first.y, first.z};
        for (std::uint32_t k = 1; k < 3; ++k) {
            take(face, vertices[group.indices[std::size_t{f} * 3 + k]]);
        }
        if (!group.runs.empty() && group.runs.back().faceCount < kMaxRunFaces) {
            // Grown as a copy, so that a face that does not fit leaves the last run as it was.
            FaceRun grown = group.runs.back();
            grown.boundsMin = {std::min(grown.boundsMin.x, face.boundsMin.x),
                               std::min(grown.boundsMin.y, face.boundsMin.y),
                               std::min(grown.boundsMin.z, face.boundsMin.z)};
            grown.boundsMax = {std::max(grown.boundsMax.x, face.boundsMax.x),
                               std::max(grown.boundsMax.y, face.boundsMax.y),
                               std::max(grown.boundsMax.z, face.boundsMax.z)};
            // Only the ground extent counts; height may grow freely.
            if (grown.boundsMax.x - grown.boundsMin.x <= cell &&
                grown.boundsMax.z - grown.boundsMin.z <= cell) {
                ++grown.faceCount;
                group.runs.back() = grown;
                continue;
            }
        }
        // A face wider than a square on its own still gets a run, which no later face can then
        // join.
        group.runs.push_back(face);
    }
}

}  // namespace

void cutIntoRuns(FaceGroup& group, std::span<const render::MeshVertex> vertices) {
    // Cleared before the checks, so each early return leaves the group without runs and its
    // indices untouched.
    group.runs.clear();
    const std::uint32_t faces = group.faceCount;
    if (faces <= kMinRunGroupFaces || group.indices.size() < std::size_t{faces} * 3) {
        return;
    }
    std::vector<Vector3> middle(faces);
    float originX = 0.0f;
    float originZ = 0.0f;
    float endX = 0.0f;
    float endZ = 0.0f;
    for (std::uint32_t f = 0; f < faces; ++f) {
        Vector3 sum{};
        for (std::uint32_t k = 0; k < 3; ++k) {
            const std::uint16_t index = group.indices[f * 3 + k];
            if (index >= vertices.size()) {
                return;
            }
            sum = {sum.x + vertices[index].x, sum.y + vertices[index].y, sum.z + vertices[index].z};
        }
        middle[f] = {sum.x / 3.0f, sum.y / 3.0f, sum.z / 3.0f};
        originX = f == 0 ? middle[f].x : std::min(originX, middle[f].x);
        originZ = f == 0 ? middle[f].z : std::min(originZ, middle[f].z);
        endX = f == 0 ? middle[f].x : std::max(endX, middle[f].x);
        endZ = f == 0 ? middle[f].z : std::max(endZ, middle[f].z);
    }
    // The lower bound keeps the divisor in cellOf above zero when all the middles stand over one
    // point.
    const float cell = std::max({endX - originX, endZ - originZ, 1e-6f}) / static_cast<float>(kRunCells);
    if (group.alpha) {
        orderedRuns(group, vertices, cell);
        return;
    }
    std::vector<std::uint32_t> key(faces);
    for (std::uint32_t f = 0; f < faces; ++f) {
        const std::uint32_t cx = cellOf(middle[f].x, originX, cell);
        const std::uint32_t cz = cellOf(middle[f].z, originZ, cell);
        key[f] = curveOrder(cx, cz);
    }
    // Faces by square, each square's in their order: a counting sort over the squares.
    std::vector<std::uint32_t> start(std::size_t{kRunCells} * kRunCells + 1, 0);
    for (std::uint32_t f = 0; f < faces; ++f) {
        // Counted one place up, so that the running sum leaves in start[k] the number of faces
        // with a smaller key, which is the first place of square k.
        ++start[key[f] + 1];
    }
    for (std::size_t c = 1; c < start.size(); ++c) {
        start[c] += start[c - 1];
    }
    std::vector<std::uint32_t> order(faces);
    for (std::uint32_t f = 0; f < faces; ++f) {
        // Taking faces in rising order and moving the square's place on each time keeps their
        // order within the square.
        order[start[key[f]]++] = f;
    }
    std::vector<std::uint16_t> sorted(std::size_t{faces} * 3);
    for (std::uint32_t i = 0; i < faces; ++i) {
        std::copy_n(group.indices.begin() + std::ptrdiff_t{order[i]} * 3, 3,
                    sorted.begin() + std::ptrdiff_t{i} * 3);
    }
    std::copy(sorted.begin(), sorted.end(), group.indices.begin());
    for (std::uint32_t i = 0; i < faces; ++i) {
        const std::uint32_t f = order[i];
        // The empty test comes first and covers i = 0, where order[i - 1] would be out of range. A
        // square of 20000 faces becomes runs of 8192, 8192 and 3616.
        if (group.runs.empty() || key[f] != key[order[i - 1]] ||
            group.runs.back().faceCount >= kMaxRunFaces) {
            group.runs.push_back(FaceRun{i, 0, {}, {}});
        }
        FaceRun& run = group.runs.back();
        for (std::uint32_t k = 0; k < 3; ++k) {
            const render::MeshVertex& v = vertices[group.indices[std::size_t{i} * 3 + k]];
            if (run.faceCount == 0 && k == 0) {
                // The run's first corner seeds the box before take() widens it.
                run.boundsMin = run.boundsMax = {v.x, v.y, v.z};
            }
            take(run, v);
        }
        ++run.faceCount;
    }
}

}  // namespace model
