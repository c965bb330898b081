#pragma once

#include <functional>
#include <vector>

#include "world/named_places.hpp"

// The banks that close the shots' views. Wherever a camera shot looks below the horizon and would
// see past the far plane, the land rises between 580 and 880 from the camera until the view meets
// it: the village lies in a hollow instead of on a table. The camera's own ways, the flyers' paths,
// the fixed places of the village and the eye ring keep their ground.
namespace assets::village {

class BankField {
  public:
    // `land` is the height of the land before any bank is raised.
    explicit BankField(const std::function<float(float, float)>& land);

    // The land with its banks at (x, z): never lower than `land` there.
    float raised(float x, float z, float land) const;

    // How much higher than `ground` anything may stand at (x, z) without coming into a camera's or
    // a flyer's way or between a camera and what it looks at.
    float room(float x, float z, float ground) const { return at(cap_, x, z) - ground; }

    // Whether a point at (x, y, z) would stand behind the crow, above the line through its feet, as
    // the crow's close shot sees it.
    bool behindTheCrow(float x, float y, float z) const;

    // How many rays of the shots' views found nothing within the far plane before the banks.
    int openRays() const { return openRays_; }

  private:
    float at(const std::vector<float>& grid, float x, float z) const;

    static constexpr float kCell = 25.0f;
    int columns_ = 0, rows_ = 0;
    float x0_ = 0.0f, z0_ = 0.0f;
    std::vector<float> top_;  // the height the banks reach (the land where there are none)
    std::vector<float> cap_;  // the highest the land may be raised to
    int openRays_ = 0;
    std::vector<::world::Point> crowEyes_;  // where the crow's close shot looks at it from
};

// The village's own field, made once from the land without banks.
const BankField& villageBanks(const std::function<float(float, float)>& land);

}  // namespace assets::village
