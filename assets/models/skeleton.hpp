#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "assets/models/authoring_math.hpp"
#include "assets/models/mesh.hpp"

namespace assets::models {

// A bone at rest: its frame is the model's axes moved to `head`, so rotations keyed on a bone turn
// about its head in the model's own directions. `tail` and `radius` describe the limb it moves,
// for automatic weights.
struct Bone {
    std::string name;
    std::int32_t parent = -1;
    Vec3 head;
    Vec3 tail;
    float radius = 1;
};

class Skeleton {
  public:
    // Adds a bone under `parent` (empty for a root) and returns its index. Throws for a missing
    // parent or a repeated name.
    std::uint32_t add(std::string_view name, std::string_view parent, Vec3 head, Vec3 tail, float radius);
    std::uint32_t index(std::string_view name) const;  // throws for an unknown name
    const std::vector<Bone>& bones() const { return bones_; }
    std::size_t size() const { return bones_.size(); }

    // The bone's rest frame in model space.
    Rigid rest(std::uint32_t bone) const { return {Quat{}, bones_[bone].head}; }

  private:
    std::vector<Bone> bones_;
};

// Weights every vertex of `mesh` among `bones` by its distance to each bone's head-tail segment
// measured in units of the bone's radius: inside one radius a bone takes full weight, fading to
// nothing at `reach` radii. At most four bones per vertex, normalised; a vertex no bone reaches
// goes wholly to the nearest.
void bindByDistance(Mesh& mesh, const Skeleton& skeleton, const std::vector<std::uint32_t>& bones,
                    float reach = 2.0f);

}  // namespace assets::models
