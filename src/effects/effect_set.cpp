/*
 * Sets up, ages and draws the particle emitters, which sit in one array indexed by the Emitter
 * value. setUp initialises emitters and then runs spawn rounds with updates between them, so the
 * smoke and fog already have particles of mixed ages at the start. The spawn rules share one
 * random source, so the order of the set-up steps decides which numbers each gets. Each frame,
 * update moves the particles and draw picks one of the two passes. The overloads that take a
 * half-size layer go through drawLayered instead, which decides per emitter whether to use it.
 */
#include "effects/effect_set.hpp"

#include <algorithm>

namespace effects {

namespace {

constexpr int kPrefillRounds = 5;
constexpr float kSmokePrefillStep = 20.0f;
constexpr int kFogPrefillSpawns = 10;
constexpr float kFogPrefillStep = 60.0f;

}  // namespace

void EffectSet::create(Emitter e, render::BufferPool& pool) {
    // The table is indexed by the enum's value, so its rows must stay in the order of Emitter; the
    // row's own `emitter` field is not consulted here.
    const EmitterKind& kind = kEmitterKinds[static_cast<std::size_t>(e)];
    emitter(e).init(kMaxParticles, kind.gravity, pool, kind.shape);
    emitter(e).setDepthFade(kind.depthFade);
}

void EffectSet::createEmitters(render::BufferPool& pool) {
    for (Emitter e : {Emitter::SkullFire, Emitter::SparkBlue, Emitter::SparkRed, Emitter::SparkGreen,
                      Emitter::SparkYellow, Emitter::Smoke}) {
        create(e, pool);
    }
}

void EffectSet::prefillSmoke() {
    // Spawning before each update leaves the rounds at different ages: the first round is moved by
    // 5 x 20 = 100 units, the last by 20.
    for (int round = 0; round < kPrefillRounds; ++round) {
        smokeRound();
        emitter(Emitter::Smoke).update(kSmokePrefillStep);
    }
}

void EffectSet::createFog(render::BufferPool& pool) {
    create(Emitter::Fog, pool);
}

void EffectSet::prefillFog() {
    // The ten banks of the first batch are aged 5 x 60 = 300 units, those of the last batch 60.
    for (int round = 0; round < kPrefillRounds; ++round) {
        for (int i = 0; i < kFogPrefillSpawns; ++i) {
            fogSpawn();
        }
        emitter(Emitter::Fog).update(kFogPrefillStep);
    }
}

void EffectSet::setUp(render::BufferPool& pool) {
    createEmitters(pool);
    // The smoke takes its random numbers before the fog, so swapping the two would change what a
    // given seed shows.
    prefillSmoke();
    createFog(pool);
    prefillFog();
}

ParticleSystem& EffectSet::spark(std::size_t colour) {
    // Relies on the four spark emitters standing together in Emitter. Colour 2 gives 1 + 2 = 3,
    // SparkGreen; colour 9 is clamped to 3 and gives SparkYellow, not an emitter past the sparks.
    const std::size_t first = static_cast<std::size_t>(Emitter::SparkBlue);
    return emitters_[first + std::min(colour, kSparkColours - 1)];
}

const ParticleSystem& EffectSet::spark(std::size_t colour) const {
    const std::size_t first = static_cast<std::size_t>(Emitter::SparkBlue);
    return emitters_[first + std::min(colour, kSparkColours - 1)];
}

void EffectSet::drawSmoke(float yaw, float pitch, const Renderer& renderer) {
    emitter(Emitter::Smoke).draw(yaw, pitch, renderer);
}

void EffectSet::drawFogFireAndSparks(float yaw, float pitch, const Renderer& renderer) {
    emitter(Emitter::Fog).draw(yaw, pitch, renderer);
    emitter(Emitter::SkullFire).draw(yaw, pitch, renderer);
    for (std::size_t colour = 0; colour < kSparkColours; ++colour) {
        spark(colour).draw(yaw, pitch, renderer);
    }
}

void EffectSet::drawLayered(std::span<const Emitter> pass, float yaw, float pitch, const Renderer& renderer,
                            render::HalfSizeLayer& layer, double layerAbove) {
    math::Matrix view;
    math::Matrix projection;
    gfx::Viewport viewport;
    // Coverage is measured with the device's current transforms and viewport, so the camera must
    // be set before this call.
    renderer.device.getTransform(gfx::TransformType::View, view);
    renderer.device.getTransform(gfx::TransformType::Projection, projection);
    renderer.device.getViewport(viewport);
    // Indexed by position in `pass`, not by Emitter, so a pass may hold at most kEmitterCount
    // entries.
    std::array<bool, kEmitterCount> apart{};
    Coverage layered;
    for (std::size_t i = 0; i < pass.size(); ++i) {
        const ParticleSystem& e = emitter(pass[i]);
        if (e.liveCount() == 0) {
            continue;
        }
        const Coverage c = e.coverage(view, projection, viewport);
        const bool soft = pass[i] == Emitter::Fog || pass[i] == Emitter::Smoke;
        // The average size test multiplied out: ten squares need 24 x 24 x 10 = 5760 pixels to
        // qualify. The check on `squares` keeps an emitter with none from passing as 0 >= 0.
        apart[i] = soft || (c.squares > 0 &&
                            c.pixels >= kLayeredSide * kLayeredSide * static_cast<double>(c.squares));
        if (apart[i]) {
            layered.add(c);
        }
    }
    const double viewportPixels = static_cast<double>(viewport.width) * static_cast<double>(viewport.height);
    const bool large = viewport.width >= kLayeredViewport.width && viewport.height >= kLayeredViewport.height;
    // The layer is begun only once both size tests pass, and a failed begin falls back to full
    // size. At 640 by 480 with `layerAbove` 2, the marked emitters must cover more than 614400
    // pixels.
    const bool inLayer =
        large && layered.pixels > layerAbove * viewportPixels && layer.begin(renderer.device, renderer.pool);
    if (inLayer) {
        for (std::size_t i = 0; i < pass.size(); ++i) {
            if (apart[i]) {
                emitter(pass[i]).draw(yaw, pitch, renderer);
            }
        }
        layer.end(renderer.device, renderer.pool, layered.area);
    }
    for (std::size_t i = 0; i < pass.size(); ++i) {
        // Draws what the layer did not take, in pass order; without the layer that is the whole
        // pass, as in the plain overloads.
        if (!inLayer || !apart[i]) {
            emitter(pass[i]).draw(yaw, pitch, renderer);
        }
    }
}

void EffectSet::drawSmoke(float yaw, float pitch, const Renderer& renderer, render::HalfSizeLayer& layer,
                          double layerAbove) {
    constexpr std::array kPass{Emitter::Smoke};
    drawLayered(kPass, yaw, pitch, renderer, layer, layerAbove);
}

void EffectSet::drawFogFireAndSparks(float yaw, float pitch, const Renderer& renderer,
                                     render::HalfSizeLayer& layer, double layerAbove) {
    constexpr std::array kPass{Emitter::Fog,      Emitter::SkullFire,  Emitter::SparkBlue,
                               Emitter::SparkRed, Emitter::SparkGreen, Emitter::SparkYellow};
    drawLayered(kPass, yaw, pitch, renderer, layer, layerAbove);
}

void EffectSet::load(const EffectsContext& context) {
    useRandom(context.random);
    // The source is set first because the prefills draw from it. Without a pool nothing is
    // initialised or prefilled.
    if (context.pool != nullptr) {
        setUp(*context.pool);
    }
}

void EffectSet::update(float step) {
    for (std::size_t c = 0; c < kSparkColours; ++c) {
        spark(c).update(step);
    }
    for (const Emitter e : {Emitter::SkullFire, Emitter::Smoke, Emitter::Fog}) {
        emitter(e).update(step);
    }
}

void EffectSet::draw(const Renderer& renderer, EffectPass pass, float yaw, float pitch) {
    if (pass == EffectPass::Smoke) {
        drawSmoke(yaw, pitch, renderer);
    } else {
        drawFogFireAndSparks(yaw, pitch, renderer);
    }
}

}  // namespace effects
