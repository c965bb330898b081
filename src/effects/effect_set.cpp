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
    for (int round = 0; round < kPrefillRounds; ++round) {
        smokeRound();
        emitter(Emitter::Smoke).update(kSmokePrefillStep);
    }
}

void EffectSet::createFog(render::BufferPool& pool) {
    create(Emitter::Fog, pool);
}

void EffectSet::prefillFog() {
    for (int round = 0; round < kPrefillRounds; ++round) {
        for (int i = 0; i < kFogPrefillSpawns; ++i) {
            fogSpawn();
        }
        emitter(Emitter::Fog).update(kFogPrefillStep);
    }
}

void EffectSet::setUp(render::BufferPool& pool) {
    createEmitters(pool);
    prefillSmoke();
    createFog(pool);
    prefillFog();
}

ParticleSystem& EffectSet::spark(std::size_t colour) {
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

Coverage EffectSet::coverage(EffectPass pass, const math::Matrix& view, const math::Matrix& projection,
                             const gfx::Viewport& viewport) const {
    if (pass == EffectPass::Smoke) {
        return emitter(Emitter::Smoke).coverage(view, projection, viewport);
    }
    Coverage total;
    for (const Emitter e : {Emitter::Fog, Emitter::SkullFire}) {
        total.add(emitter(e).coverage(view, projection, viewport));
    }
    for (std::size_t colour = 0; colour < kSparkColours; ++colour) {
        total.add(spark(colour).coverage(view, projection, viewport));
    }
    return total;
}

void EffectSet::load(const EffectsContext& context) {
    useRandom(context.random);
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
