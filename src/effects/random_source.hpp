#pragma once

#include <functional>
#include <utility>

#include "math/random.hpp"

namespace effects {

// Where the spawn rules and the eyes draw their numbers: the process's frand unless the scene
// hands in its own source, so that one seed drives the scene and its effects alike.
class RandomSource {
  public:
    RandomSource() = default;
    explicit RandomSource(std::function<float()> source) : source_(std::move(source)) {}

    float operator()() const { return source_ ? source_() : math::frand(); }

  private:
    std::function<float()> source_;
};

}  // namespace effects
