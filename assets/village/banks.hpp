#pragma once

#include <cstddef>
#include <functional>
#include <vector>

#include "world/named_places.hpp"

// The banks that close the shots' views. Wherever a camera shot looks below the horizon and would
// see past the far plane, the land rises between 580 and 880 from the camera until the view meets
// it: the village lies in a hollow instead of on a table. The camera's own ways, the flyers' paths,
// the fixed places of the village and the eye ring keep their ground.
namespace assets::village {

// A place a camera shot passes and a way it looks from there (degrees: yaw 0 east, 90 north).
struct ShotEye {
    ::world::Point at;
    float yaw, pitch;
    bool subject = false;     // it looks at something there
    ::world::Point target{};  // what it looks at, when it looks at something
    std::size_t shot = 0;     // 0 for track 8
};

// Every shot walked key to key, every 40 units: the places the camera passes and the ways it looks
// there, toward the stretch's end, its look point and the look point before it (the camera turns
// late).
std::vector<ShotEye> shotEyes();

// How much (x, z) lies on the back (north) side of the pumpkin patch's hollow, 0 to 1: there its
// wall rises nearer the figure, behind it as the patch shot looks down from the southern rim.
float hollowBack(float x, float z);

class BankField {
  public:
    // `land` is the height of the land before any bank is raised.
    explicit BankField(const std::function<float(float, float)>& land);

    // The land with its banks at (x, z): never lower than `land` there.
    float raised(float x, float z, float land) const;

    // How much higher than `ground` anything may stand at (x, z) without coming into a camera's or
    // a flyer's way or between a camera and what it looks at.
    float room(float x, float z, float ground) const { return at(cap_, x, z) - ground; }

    // The same for a thing that stands on the land rather than for the land itself: the ways of
    // the cameras and flyers, the sight lines and the crow's sky bound it, the level ground the
    // village's fixed places keep does not (what stands beside a landmark keeps its own distance).
    float wayRoom(float x, float z, float ground) const { return at(wayCap_, x, z) - ground; }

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
    std::vector<float> top_;     // the height the banks reach (the land where there are none)
    std::vector<float> cap_;     // the highest the land may be raised to
    std::vector<float> wayCap_;  // the highest anything standing may reach
    int openRays_ = 0;
    std::vector<::world::Point> crowEyes_;  // where the crow's close shot looks at it from
};

// The village's own field, made once from the land without banks.
const BankField& villageBanks(const std::function<float(float, float)>& land);

}  // namespace assets::village
