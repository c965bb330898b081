/*
 * Checks what an EffectSet spawns and draws through particle counts, particle fields and recorded
 * draw calls. A typical test seeds the shared math::rand sequence, calls a spawning method, reads
 * the particles back from their emitter and then asks drawsSince how many random values were
 * taken. That number is part of the behaviour: the effects draw from one sequence, so an extra or
 * missing draw would shift everything spawned after it. Counting also disturbs the generator, so a
 * test that counts twice has to seed again in between.
 */
#include <cmath>

#include "effects/effect_set.hpp"
#include "effects_scene.hpp"
#include "math/random.hpp"

namespace {

using effects::Emitter;

// Holds a set whose emitters exist but are still empty, because the prefilling setUp() of the set
// is not called. That is what lets the tests expect exact live counts.
class EffectSetTest : public EffectsScene {
  protected:
    // The base scene comes first, since the emitters are created from its pool_. Calling this
    // again replaces set_ with an empty one.
    void SetUp() override {
        EffectsScene::SetUp();
        set_ = std::make_unique<effects::EffectSet>();
        set_->createEmitters(pool_);
        set_->createFog(pool_);
    }
    std::uint32_t live(Emitter e) const { return set_->emitter(e).liveCount(); }
    // How many values the generator gave out since it was seeded with `seed`: where the next three
    // values stand in the sequence of that seed.
    static int drawsSince(std::uint32_t seed) {
        // Three values in a row are compared because a single value may well recur in the
        // sequence. They are taken before the reseeding, which would lose the position being
        // looked for.
        const int next[3] = {math::rand(), math::rand(), math::rand()};
        math::srand(seed);
        std::vector<int> sequence;
        for (int n = 0; n < 5000; ++n) {
            sequence.push_back(math::rand());
        }
        // The first match at n means n values came before it: after 70 draws the three stand at
        // 70, 71 and 72. The bound keeps n + 2 inside the sequence, so positions up to 4997 can be
        // found; beyond that the result is -1.
        for (std::size_t n = 0; n + 2 < sequence.size(); ++n) {
            if (sequence[n] == next[0] && sequence[n + 1] == next[1] && sequence[n + 2] == next[2]) {
                return static_cast<int>(n);
            }
        }
        return -1;
    }

    std::unique_ptr<effects::EffectSet> set_;
};

TEST_F(EffectSetTest, SevenEmittersOf800WithGravityOnlyForTheSparks) {
    for (const effects::EmitterKind& k : effects::kEmitterKinds) {
        const effects::ParticleSystem& e = set_->emitter(k.emitter);
        EXPECT_EQ(e.capacity(), 800u) << k.textureFile;
        // Gravity is expected exactly where the texture name contains FLARE, so a new emitter kind
        // with such a name would need gravity too.
        EXPECT_EQ(e.gravity(), k.textureFile.find("FLARE") != std::string_view::npos) << k.textureFile;
        EXPECT_EQ(e.depthFade(), k.emitter == effects::Emitter::Smoke || k.emitter == effects::Emitter::Fog)
            << k.textureFile;
    }
}

TEST_F(EffectSetTest, SparkBurstsByKindGoColourByColourIntoTheirEmitters) {
    struct Case {
        int c;
        std::array<std::uint32_t, 4> counts;
    };
    for (const Case& c : {Case{0, {70, 0, 0, 0}}, Case{6, {40, 0, 0, 40}}, Case{12, {0, 25, 25, 25}},
                          Case{13, {20, 20, 20, 20}}, Case{14, {0, 0, 0, 0}}}) {
        // Starts each case with empty emitters; otherwise the 70 blue sparks of kind 0 would still
        // be counted in kind 6, giving 110 instead of 40.
        SetUp();
        set_->throwSparks(c.c);
        for (std::size_t colour = 0; colour < 4; ++colour) {
            EXPECT_EQ(set_->spark(colour).liveCount(), c.counts[colour])
                << "kind " << c.c << " colour " << colour;
        }
        EXPECT_EQ(live(Emitter::Smoke) + live(Emitter::Fog) + live(Emitter::SkullFire), 0u);
    }
    // Every kind but the last throws 70 to 80 sparks.
    for (int c = 0; c < 14; ++c) {
        const auto n = effects::sparkCounts(c);
        const int total = n[0] + n[1] + n[2] + n[3];
        EXPECT_GE(total, 70) << c;
        EXPECT_LE(total, 80) << c;
    }
}

TEST_F(EffectSetTest, ABurstDrawsItsKindFromTheGivenSourceAndTheMaximumThrowsNothing) {
    int calls = 0;
    set_->useRandom(effects::RandomSource([&] {
        ++calls;
        return 1.0f;
    }));
    EXPECT_EQ(set_->sparkBurst(), 14);
    // Choosing the kind takes one value from the source, and kind 14 throws no sparks.
    EXPECT_EQ(calls, 1);
    for (std::size_t colour = 0; colour < 4; ++colour) {
        EXPECT_EQ(set_->spark(colour).liveCount(), 0u);
    }
    set_->useRandom(effects::RandomSource([] { return 0.99f; }));
    EXPECT_EQ(set_->sparkBurst(), 13);
    // Exactly one burst of kind 13, 20 sparks a colour, since the burst before it added nothing.
    EXPECT_EQ(set_->spark(3).liveCount(), 20u);
}

TEST_F(EffectSetTest, SparksLeaveTheChimneyUpwardsAndFadeOverTheirLastThirtyFivePercent) {
    math::srand(7);
    set_->throwSparks(0);
    const effects::ParticleSystem& blue = set_->spark(0);
    for (std::uint32_t i = 0; i < blue.liveCount(); ++i) {
        const effects::Particle& p = *blue.particle(i);
        // Sparks start on a circle of radius 2 round the vertical line at x -1000, z 763. The
        // hypot gives the distance from that line whatever the angle drawn.
        EXPECT_NEAR(std::hypot(p.position.x + 1000.0f, p.position.z - 763.0f), 2.0f, 1e-3f);
        EXPECT_FLOAT_EQ(p.position.y, -102.0f);
        EXPECT_FLOAT_EQ(p.velocity.y, 2.0f);
        EXPECT_GE(p.speed, 6.0f);
        EXPECT_LE(p.speed, 12.0f);
        // A spark with a life of 10 starts to fade at 6.5, leaving the last 3.5 for the fade.
        EXPECT_FLOAT_EQ(p.fadeStart, 0.65f * p.life);
        EXPECT_FLOAT_EQ(p.endSize, 1.95f * p.startSize);
        EXPECT_EQ(p.peakAlpha, 255.0f);
    }
    // Each spark takes six values.
    EXPECT_EQ(drawsSince(7), 70 * 6);
}

TEST_F(EffectSetTest, EachSkullGetsFiveFlamesBehindItAndTheRoundKeepsItsUnusedDraw) {
    math::srand(11);
    set_->skullFireRound({100, 50, 200}, 0);
    set_->skullFireRound({-300, 20, 40}, 90);
    EXPECT_EQ(live(Emitter::SkullFire), 10u);
    // Seven values a flame, one of them unused: a seed gives the same fire.
    EXPECT_EQ(drawsSince(11), 70);
    const effects::ParticleSystem& fire = set_->emitter(Emitter::SkullFire);
    for (std::uint32_t i = 0; i < 10; ++i) {
        // The emitter was empty, so slots 0 to 4 belong to the first skull and 5 to 9 to the
        // second.
        const effects::Particle& p = *fire.particle(i);
        // Heading 0 puts the fire 5 units back along -x, heading 90 along -z.
        const math::Vector3 expected = i < 5 ? math::Vector3{95, 50, 200} : math::Vector3{-300, 20, 35};
        EXPECT_NEAR(p.position.x, expected.x, 1e-3f) << i;
        EXPECT_NEAR(p.position.z, expected.z, 1e-3f) << i;
        EXPECT_LE(std::fabs(p.position.y - expected.y), 3.0f) << i;
        // Life is tied to speed so that speed times life is 10: a flame of speed 4 lives 2.5. The
        // upper bound on the next line therefore also says that no flame is slower than 3.
        EXPECT_FLOAT_EQ(p.life, 10.0f / p.speed) << i;
        EXPECT_LE(p.life, 10.0f / 3.0f + 1e-5f) << i;
        EXPECT_FLOAT_EQ(p.fadeStart, 0.75f * p.life) << i;
        EXPECT_FLOAT_EQ(p.endSize, 0.55f * p.startSize) << i;
    }
}

TEST_F(EffectSetTest, SmokeRisesFromTheChimneyAndFogStandsStillInItsVolume) {
    math::srand(3);
    set_->smokeRound();
    EXPECT_EQ(live(Emitter::Smoke), 6u);
    // Six puffs at six values each.
    EXPECT_EQ(drawsSince(3), 36);
    for (std::uint32_t i = 0; i < 6; ++i) {
        const effects::Particle& p = *set_->emitter(Emitter::Smoke).particle(i);
        EXPECT_NEAR(std::hypot(p.position.x + 1000.0f, p.position.z - 763.0f), 2.0f, 1e-3f);
        EXPECT_FLOAT_EQ(p.velocity.y, 1.0f);
        EXPECT_LE(std::fabs(p.velocity.x), 0.05f);
        EXPECT_GE(p.life, 90.0f);
        EXPECT_LE(p.life, 140.0f);
        // Unlike the sparks and flames, whose fadeStart is a share of their life, a puff carries
        // this constant there.
        EXPECT_EQ(p.fadeStart, effects::kFadeInAndOut);
        EXPECT_EQ(p.peakAlpha, 115.0f);
    }
    math::srand(3);
    for (int i = 0; i < 200; ++i) {
        set_->fogSpawn();
    }
    // 200 banks at five values each, well within the 5000 values drawsSince searches.
    EXPECT_EQ(drawsSince(3), 1000);
    const effects::ParticleSystem& fog = set_->emitter(Emitter::Fog);
    for (std::uint32_t i = 0; i < 200; ++i) {
        const effects::Particle& p = *fog.particle(i);
        EXPECT_GE(p.position.x, -942.0f);
        EXPECT_LE(p.position.x, 1129.0f);
        EXPECT_GE(p.position.y, -680.0f);
        EXPECT_LE(p.position.y, -460.0f);
        EXPECT_GE(p.position.z, -2012.0f);
        EXPECT_LE(p.position.z, 2369.0f);
        EXPECT_EQ(p.startSize, p.endSize);
        EXPECT_EQ(p.velocity.x, 0.0f);
        EXPECT_EQ(p.velocity.y, 0.0f);
        EXPECT_EQ(p.velocity.z, 0.0f);
    }
}

TEST_F(EffectSetTest, SetUpPrefillsSmokeAndFogAlreadyAged) {
    // A separate set is used because setUp() does the prefilling, and it must run right after the
    // seeding for its draws to be counted from zero.
    auto fresh = std::make_unique<effects::EffectSet>();
    math::srand(1234);
    fresh->setUp(pool_);
    // 30 puffs aged 20 to 100 and 50 banks aged 60 to 300 were spawned; those past their life
    // are gone again.
    const effects::ParticleSystem& smoke = fresh->emitter(Emitter::Smoke);
    const effects::ParticleSystem& fog = fresh->emitter(Emitter::Fog);
    // Puffs live 90 to 140, so one given a life of 92 and an age of 95 is already gone. The count
    // can thus fall short of 30, and the fog's likewise of 50.
    EXPECT_GT(smoke.liveCount(), 20u);
    EXPECT_LE(smoke.liveCount(), 30u);
    EXPECT_GT(fog.liveCount(), 0u);
    EXPECT_LE(fog.liveCount(), 50u);
    // Particles that died during the ageing still took their values, so the total is 180 + 250 =
    // 430 whatever the live counts are.
    EXPECT_EQ(drawsSince(1234), 30 * 6 + 50 * 5);
    // Goes through the whole capacity and skips inactive slots, since dead puffs may leave gaps
    // among the live ones.
    for (std::uint32_t i = 0; i < 800; ++i) {
        const effects::Particle& p = *smoke.particle(i);
        if (p.active) {
            EXPECT_GE(p.age, 20.0f);
            // Above the chimney's mouth at -102: the ageing has moved the puffs as well as raised
            // their age.
            EXPECT_GT(p.position.y, -102.0f);
        }
    }
}

TEST_F(EffectSetTest, TheFogAndFireDrawComesInItsOrderOneCallAnEmitter) {
    math::srand(5);
    set_->smokeRound();
    set_->fogSpawn();
    set_->skullFireRound({0, 0, 300}, 0);
    // Kind 13 throws all four colours, so each spark emitter has something to draw.
    set_->throwSparks(13);
    // Look at the chimney from 300 units away so that every particle is off the camera plane.
    lookFrom({-1000, -102, 463}, {-1000, -102, 763});
    // Earlier draws in the record are left out by counting from here.
    const std::size_t mark = record().draws.size();
    // Yaw 90 and pitch 0 match the camera, which looks along +z.
    set_->drawSmoke(90, 0, renderer());
    set_->drawFogFireAndSparks(90, 0, renderer());
    ASSERT_EQ(record().draws.size(), mark + 7);
    // Particles of each draw, and its triangles a particle: smoke and fog are octagons.
    const std::uint32_t expected[] = {6, 1, 5, 20, 20, 20, 20};
    const std::uint32_t triangles[] = {6, 6, 2, 2, 2, 2, 2};
    for (std::size_t i = 0; i < 7; ++i) {
        // An octagon takes 6 triangles and a square 2, so six puffs make 36 and five flames 10.
        EXPECT_EQ(record().draws[mark + i].primitiveCount, triangles[i] * expected[i]) << i;
    }
}

}  // namespace
