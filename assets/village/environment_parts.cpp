#include "assets/village/forest_edge.hpp"
#include "assets/village/parts.hpp"

namespace assets::village {

std::vector<Part> environmentParts() {
    std::vector<Part> parts;
    for (auto make : {groundParts, hutParts, fenceParts, propParts, treeParts, forestEdgeParts}) {
        for (Part& p : make()) {
            parts.push_back(std::move(p));
        }
    }
    return parts;
}

}  // namespace assets::village
