#pragma once

#include <vector>

#include "assets/models/emd_document.hpp"
#include "assets/village/charts.hpp"
#include "assets/village/parts.hpp"
#include "assets/village/village.hpp"

namespace assets::village {

// The light map picture of page `page`, as the materials name it.
std::string lightMapName(std::size_t page);

// The environment's mesh file: one material per (surface, light-map page) that faces use, one
// file object per part object name (split where it would pass 65535 drawing vertices), every
// face with both coordinate sets.
models::EmdDocument environmentDocument(const std::vector<Part>& parts, const LightLayout& layout,
                                        std::vector<ObjectFigures>& figures);

// The loader's drawing vertices of an object: one per distinct (normal, first, second
// coordinates) at each position.
std::size_t drawVertexCount(const models::EmdObject& object);

}  // namespace assets::village
