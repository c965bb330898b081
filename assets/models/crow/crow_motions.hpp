#pragma once

#include <string>
#include <vector>

#include "assets/models/motion.hpp"

namespace assets::models {

struct NamedMotion {
    std::string file;  // e.g. "Crow1.esa"
    Motion motion;
};

// The crow's six clips in the order the scene numbers them: the caw (Crow1), idle breathing
// (Crow2), looking round and cawing (Crow3_1), shuffling and cawing (Crow3_2), the wing stretch
// (Crow4) and preening (Crow5). Each starts and ends in the rest pose.
std::vector<NamedMotion> crowMotions(const Skeleton& rig);

// When the call of a clip is heard, in milliseconds: the moment the beak opens widest.
constexpr float kCrow1CallMs = 1233.33f;
constexpr float kCrow3CallMs = 3000.0f;

}  // namespace assets::models
