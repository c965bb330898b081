#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <utility>

#include "effects/effects_context.hpp"
#include "effects/particle_system.hpp"
#include "effects/random_source.hpp"
#include "effects/renderer.hpp"
#include "math/vector.hpp"
#include "platform/gfx/device.hpp"

namespace effects {

// The scene's seven emitters, in the order they are made.
enum class Emitter : std::uint8_t { SkullFire, SparkBlue, SparkRed, SparkGreen, SparkYellow, Smoke, Fog };
constexpr std::size_t kEmitterCount = 7;
constexpr std::size_t kSparkColours = 4;  // blue, red, green, yellow

// The effects' two places in the frame: the smoke between the opaque scene and the eyes; the fog,
// the skull fire and the sparks after the map's last pass.
enum class EffectPass : std::uint8_t { Smoke, FogFireAndSparks };

struct EmitterKind {
    Emitter emitter;
    bool gravity;
    bool depthFade;                // soft: fades near the camera and the far plane
    std::string_view textureFile;  // its path in the scene archive
    ParticleShape shape;           // octagons for the round puffs, empty beyond their circle
};

inline constexpr std::array<EmitterKind, kEmitterCount> kEmitterKinds{{
    {Emitter::SkullFire, false, false, "Texture/particle.jpg", ParticleShape::Square},
    {Emitter::SparkBlue, true, false, "Texture/FLARE_blue.jpg", ParticleShape::Square},
    {Emitter::SparkRed, true, false, "Texture/FLARE_red.jpg", ParticleShape::Square},
    {Emitter::SparkGreen, true, false, "Texture/FLARE_green.jpg", ParticleShape::Square},
    {Emitter::SparkYellow, true, false, "Texture/FLARE_yellow.jpg", ParticleShape::Square},
    {Emitter::Smoke, false, true, "Texture/Smoke.tga", ParticleShape::Octagon},
    {Emitter::Fog, false, true, "Texture/Fog.tga", ParticleShape::Octagon},
}};

// How many sparks of each colour (blue, red, green, yellow) a burst of kind `c` throws: one colour,
// two, three or all four. Kind 14, which only the generator's maximum gives, and any other value
// throws none.
std::array<int, kSparkColours> sparkCounts(int c);

// The chimney smoke, the ground fog, the flaming skulls' fire and the coloured sparks. Every spawn
// rule draws its numbers from the random source in a fixed order, so a seed gives the same effects.
class EffectSet {
  public:
    // The source the spawn rules draw from (math::frand until one is given).
    void useRandom(RandomSource random) { random_ = std::move(random); }

    // The skull fire, the four spark emitters and the smoke, 800 particles each.
    void createEmitters(render::BufferPool& pool);
    // Five rounds of smoke, each followed by 20 scene units of rising: the chimney smokes from the
    // first frame on.
    void prefillSmoke();
    void createFog(render::BufferPool& pool);
    // Five times ten fog banks, each batch followed by 60 scene units of ageing.
    void prefillFog();
    // All of the above in that order, as the scene sets up.
    void setUp(render::BufferPool& pool);

    // Six puffs from a ring of radius 2 in the chimney mouth.
    void smokeRound();
    // One still fog bank somewhere in the fog volume.
    void fogSpawn();
    // Five flames trailing a flaming skull at `position` flying with heading `yawDegrees`.
    void skullFireRound(const math::Vector3& position, float yawDegrees);
    // Picks the burst's kind and throws its sparks; returns the kind.
    int sparkBurst();
    // The sparks of burst kind `c`, colour by colour into their emitters.
    void throwSparks(int c);

    // The smoke, drawn on its own between the opaque scene and the eyes; or through `layer` when
    // it would shade more than `layerAbove` viewports (as the fog below).
    void drawSmoke(float yaw, float pitch, const Renderer& renderer);
    void drawSmoke(float yaw, float pitch, const Renderer& renderer, render::HalfSizeLayer& layer,
                   double layerAbove);
    // The fog, the skull fire and the four spark emitters, in that order, after the map's last pass.
    void drawFogFireAndSparks(float yaw, float pitch, const Renderer& renderer);
    // The same, with what can go through `layer` drawn there when together it would shade more than
    // `layerAbove` viewports: the fog, whose picture is soft to its edges, and fire and sparks
    // whose squares are at least kLayeredSide pixels across on average, which the layer's
    // softening by a pixel leaves as they were (smaller sparks would lose their bright hearts).
    // Viewports smaller than kLayeredViewport draw at full size: their pixels are few and large, and
    // a pixel of softening along an edge in the fog would show.
    void drawFogFireAndSparks(float yaw, float pitch, const Renderer& renderer, render::HalfSizeLayer& layer,
                              double layerAbove);
    static constexpr double kLayeredSide = 24.0;
    static constexpr gfx::Viewport kLayeredViewport{0, 0, 640, 480, 0.0f, 1.0f};

    // The verbs every object of the scene answers.
    // The context's source, then, with a pool, every emitter set up as setUp does.
    void load(const EffectsContext& context);
    // The emitters' buffers live in the pool, which keeps them over a reset: nothing to make again.
    void restore(gfx::Device&, const EffectsContext&) {}
    // Moves every emitter by `step`: the sparks, the skull fire, the smoke, the fog. Each moves only
    // its own particles, so the scene spawns the step's new ones first.
    void update(float step);
    // One pass of the effects, facing the view's `yaw` and `pitch`.
    void draw(const Renderer& renderer, EffectPass pass, float yaw, float pitch);

    ParticleSystem& emitter(Emitter e) { return emitters_[static_cast<std::size_t>(e)]; }
    const ParticleSystem& emitter(Emitter e) const { return emitters_[static_cast<std::size_t>(e)]; }
    // Spark colour 0..3 (blue, red, green, yellow); out-of-range colours are clamped.
    ParticleSystem& spark(std::size_t colour);
    const ParticleSystem& spark(std::size_t colour) const;

  private:
    void create(Emitter e, render::BufferPool& pool);
    // The emitters of `pass`, those that may go into `layer` (the smoke and the fog, whose pictures
    // are soft to their edges, and the others when large on the screen) drawn there first when
    // together they would shade more than `layerAbove` viewports of kLayeredViewport or more.
    void drawLayered(std::span<const Emitter> pass, float yaw, float pitch, const Renderer& renderer,
                     render::HalfSizeLayer& layer, double layerAbove);

    std::array<ParticleSystem, kEmitterCount> emitters_{};
    RandomSource random_;
};

}  // namespace effects
