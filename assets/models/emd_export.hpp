#pragma once

#include <string>
#include <vector>

#include "assets/models/emd_document.hpp"
#include "assets/models/mesh.hpp"
#include "assets/models/skeleton.hpp"

namespace assets::models {

struct ObjectSource {
    std::string name;
    const Mesh* mesh = nullptr;
    int uvChannels = 1;  // 1, or 2 for meshes with a light-map channel
};

// Turns an authoring mesh into a file object: one normal per position and smoothing cluster
// (faces around a position that share smoothing bits, directly or through neighbours, share a
// normal; angle-weighted), the distinct corner coordinates per position, one face group per
// material in material order, and for a bound mesh the weights (largest first, at most four,
// summing to 1) with their offsets in each bone's rest frame. Positions no face uses are left out.
EmdObject exportObject(const ObjectSource& source, const Skeleton* skeleton);

EmdDocument exportDocument(const std::vector<EmdMaterial>& materials, const Skeleton* skeleton,
                           const std::vector<ObjectSource>& objects);

}  // namespace assets::models
