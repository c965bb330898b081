#pragma once

#include <span>

#include "model/mesh_data.hpp"
#include "render/vertex_kinds.hpp"

namespace model {

// Faces are gathered by the square of the ground their middle stands over: the group's ground cut
// into this many squares along each side.
inline constexpr std::uint32_t kRunCells = 16;
// Groups of no more faces than this are drawn whole: their object's box is as good. No run holds
// more than kMaxRunFaces.
inline constexpr std::uint32_t kMinRunGroupFaces = 512;
inline constexpr std::uint32_t kMaxRunFaces = 8192;

// Cuts a long group into runs of faces close together, so that a big still mesh is drawn only
// where it can be seen. An opaque group's faces are gathered by square, the squares in an order that
// keeps neighbours together and each square's faces in their order: they are depth tested without
// blending, so their order among squares does not change the picture (but for faces at exactly the
// same depth). A blended group keeps its order and is cut wherever the next face would widen the run
// past a square. Short groups and groups whose faces point past the vertices get no runs.
void cutIntoRuns(FaceGroup& group, std::span<const render::MeshVertex> vertices);

}  // namespace model
