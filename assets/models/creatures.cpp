/*
 * Keeps a fixed table that pairs each creature's name with the function generating its files, and
 * walks it to gather all the output in one list.
 */
#include "assets/models/creatures.hpp"

#include "assets/models/bat/bat.hpp"
#include "assets/models/crow/crow.hpp"
#include "assets/models/ghost/ghost.hpp"
#include "assets/models/pumpkin/pumpkin.hpp"
#include "assets/models/skeleton/skeletons.hpp"
#include "assets/models/skull/skull.hpp"
#include "assets/models/witch/witch.hpp"

namespace assets::models {

const std::vector<Creature>& creatures() {
    // clang-format off
    static const std::vector<Creature> all = {
        {"crow", crowFiles},
        {"skull", skullFiles},
        {"bat", batFiles},
        {"ghosts", ghostFiles},
        {"pumpkin", pumpkinFiles},
        {"skeletons", skeletonFiles},
        {"witch", witchFiles},
    };
    // clang-format on
    return all;
}

std::vector<ModelFile> allCreatureFiles() {
    std::vector<ModelFile> files;
    for (const Creature& c : creatures()) {
        // The loop keeps the returned temporary vector alive to its end, so its files can be moved
        // out instead of copied.
        for (ModelFile& f : c.files()) {
            files.push_back(std::move(f));
        }
    }
    return files;
}

}  // namespace assets::models
