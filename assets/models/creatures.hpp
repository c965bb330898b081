#pragma once

#include <string_view>
#include <vector>

#include "assets/models/model_files.hpp"

namespace assets::models {

// One creature of the scene and the generator of every file it ships with.
struct Creature {
    std::string_view name;
    std::vector<ModelFile> (*files)();
};

// Every creature the scene archive carries, in a fixed order.
const std::vector<Creature>& creatures();

// The files of every creature, in registry order.
std::vector<ModelFile> allCreatureFiles();

}  // namespace assets::models
