#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "effects/effect_set.hpp"
#include "math/matrix.hpp"
#include "model/model.hpp"
#include "support/offscreen_gl.hpp"

namespace cast_test {

// One creature as the scene shows it: which files, how tall, lit by the moonlight or not, drawn
// plain or as the map draws its ghosts (six widening translucent copies).
struct CastMember {
    const char* mesh;
    std::vector<const char*> clips;
    float height;
    bool lit;
    bool ghost;
    std::uint32_t alphaReference;
    float minCover;  // least share of its projected box it covers from any side (thin flyers less)
};

// Every creature of the cast with the numbers the scene gives it.
const std::vector<CastMember>& castMembers();

// All creature files packed as the scene archive packs them (built once).
const std::vector<std::uint8_t>& castArchive();

struct ScreenRect {
    float x0, y0, x1, y1;
};

// A headless GL device and the resources to draw one model into a frame.
class CastFrame {
  public:
    static constexpr std::uint32_t kWidth = 480;
    static constexpr std::uint32_t kHeight = 360;
    static constexpr std::uint32_t kBackdrop = 0xFF2E3440;
    // The scene's blue-black sky above the skyline and its moonlit ground.
    static constexpr std::uint32_t kNightSky = 0xFF0C1222;
    static constexpr std::uint32_t kLitGround = 0xFF36403A;

    // False (with the reason) where this machine has no headless OpenGL 3.3.
    bool open(std::string& error);

    // Loads the member's mesh and textures, and its clip `clip` when one is named.
    bool load(const CastMember& member, const char* clip, model::Model& out);
    // Draws the model at the origin seen from `yaw` degrees round it (0: in front, on its -z side),
    // a little above, `zoom` times closer than a view of the whole; returns the frame and writes it
    // to <build>/cast/<name>.png.
    std::vector<std::uint32_t> draw(model::Model& m, const CastMember& member, float timeMs, float yaw,
                                    float zoom, const std::string& name);
    // Draws the model as the scene shows it `distance` away, turned by `headingDeg` about y (0: its
    // front to the camera, 90: its left side), the camera a little below it against the night sky
    // or looking down on it over the lit ground. What would reach past the far plane is drawn as the
    // far pass draws it: moved along the line of sight and scaled alike, the same picture. Writes
    // <build>/<folder>/<name>.png.
    std::vector<std::uint32_t> drawInScene(model::Model& m, const CastMember& member, float timeMs,
                                           float distance, float headingDeg, bool overGround,
                                           const std::string& folder, const std::string& name);
    // Where the model's bounds fell on the last frame.
    ScreenRect projectedBounds(const model::Model& m) const;

  private:
    void drawAsTheMapDoes(model::Model& m, const CastMember& member, float height, const math::Frustum& f);
    // The fire a flaming skull trails, as the scene spawns it round by round while the skull flies
    // along `headingDeg` at its tracks' speed and arrives at the origin; drawn as the scene draws it.
    void drawSkullFire(float headingDeg, float viewPitchDeg);
    std::vector<std::uint32_t> finish(const std::string& folder, const std::string& name);

    fixtures::OffscreenGl gl_;
    effects::EffectSet fire_;
    bool fireReady_ = false;
    math::Matrix view_ = math::Matrix::identity();
};

// A pixel visibly different from the backdrop.
bool differs(std::uint32_t a, std::uint32_t b);

}  // namespace cast_test
