/*
 * Turns random numbers into the positions, velocities, sizes and lives of new particles and hands
 * them to the emitters. Each rule stores its draws in named locals or separate statements, because
 * all rules share one source and an added, dropped or reordered draw shifts every later one. A
 * spark burst runs from sparkBurst, which picks a kind, through throwSparks, which looks up the
 * count per colour, to throwSpark, which makes one particle.
 */
#include "effects/effect_set.hpp"
#include "math/scalar.hpp"
#include "world/world_layout.hpp"

namespace effects {

namespace {

constexpr world::Point kChimney = world::kChimneyTop;
constexpr float kChimneyRadius = 2.0f;
constexpr float kFullBrightness = 255.0f;

float cosDeg(float degrees) {
    return math::fcos(math::toRadians(degrees));
}
float sinDeg(float degrees) {
    return math::fsin(math::toRadians(degrees));
}

// Burst kinds 0..13: one colour at 70, two at 40, three at 25, all four at 20.
constexpr std::array<std::array<int, kSparkColours>, 14> kSparkTable{{
    {70, 0, 0, 0},
    {0, 70, 0, 0},
    {0, 0, 70, 0},
    {0, 0, 0, 70},
    {40, 40, 0, 0},
    {40, 0, 40, 0},
    {40, 0, 0, 40},
    {0, 40, 40, 0},
    {0, 40, 0, 40},
    {25, 25, 25, 0},
    {25, 25, 0, 25},
    {25, 0, 25, 25},
    {0, 25, 25, 25},
    {20, 20, 20, 20},
}};

// Every draw is named in the order the rule takes it: argument lists would leave the order open.
void throwSpark(ParticleSystem& into, const RandomSource& frand) {
    // Ranges are 5 to 25.5 for `s`, 6 to 12 for speed and 30 to 50 for life. Draws of 0.5 give
    // 15.25, 9 and 40, and a last spawn argument of 0.65 x 40 = 26.
    const float s = 20.5f * frand() + 5.0f;
    const float speed = (0.5f * frand() + 0.5f) * 12.0f;
    const float life = 20.0f * frand() + 30.0f;
    const float theta = frand() * 360.0f;
    const float vx = 2.0f * frand() - 1.0f;
    const float vz = 2.0f * frand() - 1.0f;
    into.spawn(kChimney.x + kChimneyRadius * cosDeg(theta), kChimney.y,
               kChimney.z + kChimneyRadius * sinDeg(theta), vx, 2.0f, vz, speed, s, 1.95f * s, life,
               kFullBrightness, 0.65f * life);
}

}  // namespace

std::array<int, kSparkColours> sparkCounts(int c) {
    // Checked while still signed, since a negative kind cast to std::size_t would become a huge
    // index.
    if (c < 0 || c >= static_cast<int>(kSparkTable.size())) {
        return {0, 0, 0, 0};
    }
    return kSparkTable[static_cast<std::size_t>(c)];
}

void EffectSet::smokeRound() {
    const RandomSource& frand = random_;
    // Each puff takes six draws, so a round uses 36. The sideways parts stay within 0.05 of zero
    // against 1 upwards, so the puffs rise almost straight.
    for (int i = 0; i < 6; ++i) {
        const float theta = frand() * 360.0f;
        const float vx = 0.1f * frand() - 0.05f;
        const float vz = 0.1f * frand() - 0.05f;
        const float speed = (0.75f * frand() + 0.25f) * 4.0f;
        const float s = 70.5f * frand() + 70.0f;
        const float life = 50.0f * frand() + 90.0f;
        emitter(Emitter::Smoke)
            .spawn(kChimney.x + kChimneyRadius * cosDeg(theta), kChimney.y,
                   kChimney.z + kChimneyRadius * sinDeg(theta), vx, 1.0f, vz, speed, s, 1.95f * s, life,
                   115.0f, kFadeInAndOut);
    }
}

void EffectSet::fogSpawn() {
    const RandomSource& frand = random_;
    constexpr world::Box box = world::kFogBox;
    // Scales a draw to the box's extent on each axis, so 0 lands on the minimum face and 1 on the
    // maximum.
    const float x = (box.max.x - box.min.x) * frand() + box.min.x;
    const float y = (box.max.y - box.min.y) * frand() + box.min.y;
    const float z = (box.max.z - box.min.z) * frand() + box.min.z;
    const float size = 750.0f * frand() + 175.0f;
    const float life = 90.0f * frand() + 110.0f;
    emitter(Emitter::Fog).spawn(x, y, z, 0.0f, 0.0f, 0.0f, 1.0f, size, size, life, 125.0f, kFadeInAndOut);
}

void EffectSet::skullFireRound(const math::Vector3& position, float yawDegrees) {
    const RandomSource& frand = random_;
    // The heading's cosine and sine are its x and z parts. The flames start 5 units behind the
    // skull along it: at heading 0 that is x - 5 with z unchanged.
    const float c = cosDeg(yawDegrees);
    const float s = sinDeg(yawDegrees);
    for (int i = 0; i < 5; ++i) {
        const float size = (6.5f * frand() + 6.0f) * 1.5f;
        const float k = 3.5f * frand() + 3.0f;
        // Life is inverse to `k`, which runs from 3 to 6.5: the lowest gives about 3.3 units, the
        // highest about 1.5.
        const float life = 10.0f / k;
        static_cast<void>(frand());  // drawn and never used; kept so a seed gives the same fire
        const float y = position.y + (frand() - 0.5f) * 6.0f;
        const float vx = 3.0f * c * (0.05f - 0.1f * frand());
        const float vy = 0.125f * frand() - 0.015f;
        const float vz = 3.0f * s * (0.05f - 0.1f * frand());
        emitter(Emitter::SkullFire)
            .spawn(position.x - 5.0f * c, y, position.z - 5.0f * s, vx, vy, vz, k, size, 0.55f * size, life,
                   kFullBrightness, 0.75f * life);
    }
}

int EffectSet::sparkBurst() {
    const RandomSource& frand = random_;
    // The cast truncates, so a draw of 0.5 gives kind 7 and 0.99 gives 13. A draw of exactly 1
    // gives 14, which throws nothing but is still returned.
    const int c = static_cast<int>(frand() * 14.0f);
    throwSparks(c);
    return c;
}

void EffectSet::throwSparks(int c) {
    const std::array<int, kSparkColours> counts = sparkCounts(c);
    // Kind 4 throws 40 blue sparks and then 40 red; at six draws a spark that takes 480 numbers
    // from the source.
    for (std::size_t colour = 0; colour < kSparkColours; ++colour) {
        for (int i = 0; i < counts[colour]; ++i) {
            throwSpark(spark(colour), random_);
        }
    }
}

}  // namespace effects
