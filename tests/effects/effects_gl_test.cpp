// Real frames of the effects on the OpenGL device, with the pictures the saver ships.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>

#include "effects/effect_set.hpp"
#include "effects/scene_textures.hpp"
#include "math/matrix.hpp"
#include "math/random.hpp"
#include "math/view_matrices.hpp"
#include "platform/image/png_writer.hpp"
#include "render/device_state.hpp"
#include "render/half_size_layer.hpp"
#include "support/gl_test.hpp"

namespace {

constexpr std::uint32_t kWidth = 640;
constexpr std::uint32_t kHeight = 480;
constexpr gfx::Color kBackdrop = 0xFF080A14;

struct ScreenDisc {
    float x, y, radius, depth;
};

class EffectsGl : public fixtures::GlTest {
  protected:
    void SetUp() override {
        if (!openGl({kWidth, kHeight})) {
            return;
        }
        render::applyBaseDeviceState(*device_);
        set_ = std::make_unique<effects::EffectSet>();
        math::srand(20261218);
        set_->setUp(pool_);
        media::ResourceView archive;
        media::openMediaResource(archive, media::resource_id::kSceneArchive);
        ASSERT_NE(archive.data, nullptr);
        effects::loadSceneTextures(*set_, eyes_, textures_, archive);
        ASSERT_GE(set_->emitter(effects::Emitter::Smoke).texture().index, 0);
        ASSERT_GE(set_->spark(0).texture().index, 0);
        // Looking at the chimney from 600 units in front of it and a little above.
        lookFrom({-1000, 0, 163}, {-1000, 0, 763});
    }

    // The render states the scene draws its glowing particles with: added over what is there, no
    // alpha test, no lighting, no depth writes.
    void additiveParticleState() {
        device_->setRenderState(gfx::RenderState::AlphaTestEnable, 0);
        device_->setRenderState(gfx::RenderState::DestBlend, gfx::Blend::One);
        device_->setRenderState(gfx::RenderState::SrcBlend, gfx::Blend::SrcAlpha);
        device_->setRenderState(gfx::RenderState::Lighting, 0);
        device_->setRenderState(gfx::RenderState::AlphaBlendEnable, 1);
        device_->setRenderState(gfx::RenderState::ZWriteEnable, 0);
    }

    // A camera looking along +z (yaw 90, pitch 0), as the particles are turned to face.
    void lookFrom(math::Vector3 eye, math::Vector3 target) {
        math::Matrix view;
        math::lookAtMatrix(view, eye, target, {0, 1, 0});
        device_->setTransform(gfx::TransformType::View, view);
        math::multiply(viewProjection_, view, render::sceneProjection());
    }

    // The scene's additive particle pass over a dark backdrop, presented and read back.
    // `name` empty: the frame is only read back, not written out.
    // `layer` given: the particles go through it, added back over the whole viewport.
    gfx::FrontBufferCopy frame(effects::ParticleSystem& e, const std::string& name, float yaw = 90,
                               render::HalfSizeLayer* layer = nullptr) {
        device_->clear(gfx::ClearFlags::Target | gfx::ClearFlags::ZBuffer, kBackdrop, 1.0f, 0);
        device_->beginScene();
        additiveParticleState();
        if (layer != nullptr) {
            EXPECT_TRUE(layer->begin(*device_, pool_));
        }
        e.draw(yaw, 0, {*device_, pool_, textures_});
        if (layer != nullptr) {
            layer->end(*device_, pool_, {0, 0, kWidth, kHeight});
        }
        device_->endScene();
        device_->present();
        gfx::FrontBufferCopy f;
        EXPECT_EQ(device_->getFrontBuffer(f), gfx::kOk);
        if (name.empty()) {
            return f;
        }
        const auto dir = std::filesystem::path(GRAVEMOOR_BINARY_DIR) / "test-output" / "effects";
        std::filesystem::create_directories(dir);
        image::writePngArgb((dir / (name + ".png")).string(), f.width, f.height, f.pixels, false);
        return f;
    }

    // Where a live particle lands on the screen, with a radius that holds its whole square.
    bool onScreen(const effects::Particle& p, ScreenDisc& out) const {
        const math::Matrix& m = viewProjection_;
        const float* q = &p.position.x;
        float c[4];
        for (int j = 0; j < 4; ++j) {
            c[j] = q[0] * m.m[0][j] + q[1] * m.m[1][j] + q[2] * m.m[2][j] + m.m[3][j];
        }
        if (c[3] <= 1.0f) {
            return false;
        }
        out.x = (c[0] / c[3] * 0.5f + 0.5f) * kWidth;
        out.y = (0.5f - c[1] / c[3] * 0.5f) * kHeight;
        out.radius = p.size * 1.5f * m.m[0][0] / c[3] * kWidth * 0.5f + 3.0f;
        out.depth = c[3];
        return true;
    }

    static int level(std::uint32_t argb, int shift) { return static_cast<int>((argb >> shift) & 0xFF); }

    // Light is added at the hearts of the bright particles, and nowhere that no particle covers.
    void expectLightOnlyAtTheParticles(const effects::ParticleSystem& e, const gfx::FrontBufferCopy& f,
                                       int minimumGain) {
        std::vector<bool> covered(kWidth * kHeight, false);
        int hearts = 0;
        for (std::uint32_t i = 0; i < e.capacity(); ++i) {
            const effects::Particle& p = *e.particle(i);
            ScreenDisc d;
            if (!p.active || !onScreen(p, d)) {
                continue;
            }
            for (int y = std::max(0, static_cast<int>(d.y - d.radius));
                 y < std::min<int>(kHeight, d.y + d.radius); ++y) {
                for (int x = std::max(0, static_cast<int>(d.x - d.radius));
                     x < std::min<int>(kWidth, d.x + d.radius); ++x) {
                    covered[static_cast<std::size_t>(y) * kWidth + x] = true;
                }
            }
            const int cx = static_cast<int>(d.x), cy = static_cast<int>(d.y);
            const float fade = e.depthFade() ? effects::depthFade(d.depth, p.size) : 1.0f;
            if (effects::particleBrightness(p, fade) >= 100 && cx >= 0 && cy >= 0 &&
                cx < static_cast<int>(kWidth) && cy < static_cast<int>(kHeight)) {
                const std::uint32_t px = f.pixels[static_cast<std::size_t>(cy) * kWidth + cx];
                EXPECT_GE(level(px, 0), level(kBackdrop, 0) + minimumGain) << "particle " << i;
                ++hearts;
            }
        }
        EXPECT_GT(hearts, 3);
        int strays = 0, untouched = 0;
        for (std::size_t i = 0; i < covered.size(); ++i) {
            if (covered[i]) {
                continue;
            }
            ++untouched;
            for (int shift : {0, 8, 16}) {
                strays += std::abs(level(f.pixels[i], shift) - level(kBackdrop, shift)) > 1;
            }
        }
        EXPECT_EQ(strays, 0);
        EXPECT_GT(untouched, static_cast<int>(kWidth * kHeight / 4));
    }

    std::unique_ptr<effects::EffectSet> set_;
    effects::EyeRing eyes_;
    math::Matrix viewProjection_;
};

TEST_F(EffectsGl, ASparkBurstLightsItsSparksAndNothingElse) {
    set_->throwSparks(0);  // seventy blue sparks
    effects::ParticleSystem& blue = set_->spark(0);
    blue.update(4);
    const gfx::FrontBufferCopy f = frame(blue, "spark_burst");
    expectLightOnlyAtTheParticles(blue, f, 40);
    // Blue sparks add more blue than red.
    long red = 0, bluePart = 0;
    for (std::uint32_t px : f.pixels) {
        red += level(px, 16);
        bluePart += level(px, 0);
    }
    EXPECT_GT(bluePart, red + red / 2);
}

TEST_F(EffectsGl, ThePrefilledSmokeIsAFaintHazeOverTheChimney) {
    effects::ParticleSystem& smoke = set_->emitter(effects::Emitter::Smoke);
    ASSERT_GT(smoke.liveCount(), 20u);
    // 600 units away, short of where it would fade toward the far plane, the column of smoke on the
    // left of the picture.
    lookFrom({-1000 + 268, 120, 163}, {-1000 + 268, 120, 763});
    const gfx::FrontBufferCopy f = frame(smoke, "smoke");
    expectLightOnlyAtTheParticles(smoke, f, 3);
    // Moonlit smoke, not a white cloud: nowhere near full brightness, and cool.
    int brightest = 0;
    long red = 0, blue = 0;
    for (std::uint32_t px : f.pixels) {
        brightest = std::max({brightest, level(px, 16), level(px, 8), level(px, 0)});
        red += level(px, 16);
        blue += level(px, 0);
    }
    EXPECT_LT(brightest, 170);
    EXPECT_GT(blue, red);
}

TEST_F(EffectsGl, EyesAreCutOutWithoutAFringe) {
    // Every pair at angle 0 and y -400: the picture spans z 0..100 at x 2800, facing the origin.
    eyes_.useRandom(effects::RandomSource([] { return 0.0f; }));
    eyes_.createBuffers(pool_);
    eyes_.placeAll();
    for (std::size_t i = 0; i < effects::kEyePairs; ++i) {
        eyes_.pair(i).timer = 10.0f;  // wide open
    }
    eyes_.update(0.0f);
    lookFrom({2800 - 150, -400, 50}, {2800, -400, 50});
    constexpr gfx::Color kGrey = 0xFF404040;
    device_->clear(gfx::ClearFlags::Target | gfx::ClearFlags::ZBuffer, kGrey, 1.0f, 0);
    device_->beginScene();
    device_->setRenderState(gfx::RenderState::AlphaBlendEnable, 0);
    device_->setRenderState(gfx::RenderState::Lighting, 0);
    // The scene's device state passes a pixel whose alpha reaches the reference.
    device_->setRenderState(gfx::RenderState::AlphaFunc, gfx::Cmp::GreaterEqual);
    eyes_.draw({*device_, pool_, textures_});
    device_->endScene();
    device_->present();
    gfx::FrontBufferCopy f;
    ASSERT_EQ(device_->getFrontBuffer(f), gfx::kOk);
    const auto dir = std::filesystem::path(GRAVEMOOR_BINARY_DIR) / "test-output" / "effects";
    std::filesystem::create_directories(dir);
    image::writePngArgb((dir / "eyes.png").string(), f.width, f.height, f.pixels, false);

    // The picture's corners on the screen: z 0..100 is right to left seen from inside the ring.
    ScreenDisc a, b;
    effects::Particle corner;
    corner.position = {2800, -425.5f, 0};
    ASSERT_TRUE(onScreen(corner, a));
    corner.position = {2800, -374.5f, 100};
    ASSERT_TRUE(onScreen(corner, b));
    const float x0 = std::min(a.x, b.x) - 2, x1 = std::max(a.x, b.x) + 2;
    const float y0 = std::min(a.y, b.y) - 2, y1 = std::max(a.y, b.y) + 2;
    int eyePixels = 0, fringe = 0, strays = 0;
    for (std::uint32_t y = 0; y < kHeight; ++y) {
        for (std::uint32_t x = 0; x < kWidth; ++x) {
            const std::uint32_t px = f.pixels[static_cast<std::size_t>(y) * kWidth + x];
            const int r = level(px, 16), g = level(px, 8), bl = level(px, 0);
            const bool inside = x >= x0 && x <= x1 && y >= y0 && y <= y1;
            if (!inside) {
                strays += px != kGrey;
                continue;
            }
            eyePixels += g > 150 && r > 120 && bl + 60 < g;
            // Filtering at the cut-out's edge must not pull in black from the transparent ground:
            // no dark pixel borders the backdrop (the slit pupils are dark, but inside the eyes).
            const bool dark = std::max({r, g, bl}) < 0x40 - 8;
            bool bordersBackdrop = false;
            for (auto [dx, dy] : {std::pair{1, 0}, std::pair{-1, 0}, std::pair{0, 1}, std::pair{0, -1}}) {
                const std::uint32_t nx = x + dx, ny = y + dy;
                bordersBackdrop |= nx < kWidth && ny < kHeight && f.pixels[ny * kWidth + nx] == kGrey;
            }
            fringe += dark && bordersBackdrop;
        }
    }
    EXPECT_EQ(strays, 0);
    EXPECT_GT(eyePixels, static_cast<int>((x1 - x0) * (y1 - y0) / 10));
    EXPECT_EQ(fringe, 0);
}

TEST_F(EffectsGl, TheSetUpFogIsAHazeThatLeavesTheNightDark) {
    effects::ParticleSystem& fog = set_->emitter(effects::Emitter::Fog);
    ASSERT_GT(fog.liveCount(), 10u);
    struct View {
        const char* name;
        math::Vector3 eye, target;
        float yaw;
    };
    // From inside the fog volume along its length, and across it (where the banks near the camera
    // have faded out).
    const View views[] = {{"fog_along", {100, -550, -1500}, {100, -550, 0}, 90},
                          {"fog_centre", {0, -500, 0}, {0, -500, 100}, 90},
                          {"fog_across", {600, -520, 300}, {0, -520, 300}, 180}};
    double clearest = 0;
    for (const View& v : views) {
        lookFrom(v.eye, v.target);
        const gfx::FrontBufferCopy f = frame(fog, v.name, v.yaw);
        double sum = 0;
        int brightest = 0;
        for (std::uint32_t px : f.pixels) {
            const int added =
                std::max({level(px, 16) - level(kBackdrop, 16), level(px, 8) - level(kBackdrop, 8),
                          level(px, 0) - level(kBackdrop, 0)});
            sum += added;
            brightest = std::max(brightest, added);
        }
        const double mean = sum / static_cast<double>(f.pixels.size());
        clearest = std::max(clearest, mean);
        // A veil, never a wash: even where banks pile up the night stays well below mid grey.
        EXPECT_LT(brightest, 110) << v.name;
        EXPECT_LT(mean, 40.0) << v.name;
        std::printf("%s: mean added %.2f, brightest %d\n", v.name, mean, brightest);
    }
    // And it can be seen.
    EXPECT_GT(clearest, 2.0);
}

// One fog bank, frozen at the peak of its life, while the camera walks through it at 10 units per
// scene step and, standing 300 to its side, turns past it at 30 degrees a second, in 40 ms frames:
// the picture's mean never jumps by more than two levels from one frame to the next.
TEST_F(EffectsGl, AFogBankComesAndGoesGentlyAsTheCameraPassesIt) {
    constexpr float kStep = 0.4f;  // scene units in a 40 ms frame
    const math::Vector3 bank{0, -550, 0};
    auto meanLevel = [](const gfx::FrontBufferCopy& f) {
        double sum = 0;
        for (std::uint32_t px : f.pixels) {
            sum += (level(px, 16) + level(px, 8) + level(px, 0)) / 3.0;
        }
        return sum / static_cast<double>(f.pixels.size());
    };
    for (const float size : {175.0f, 925.0f}) {
        effects::ParticleSystem fog;
        fog.init(1, false, pool_);
        fog.setDepthFade(true);
        fog.setTexture(set_->emitter(effects::Emitter::Fog).texture());
        fog.spawn(bank.x, bank.y, bank.z, 0, 0, 0, 1, size, size, 100, 125, effects::kFadeInAndOut);
        fog.update(50);  // half its life: at its brightest, and kept there
        ASSERT_EQ(fog.liveCount(), 1u);

        struct Pass {
            const char* name;
            int frames;
            std::function<void(int)> place;  // sets the view (and `yaw`) of frame i
        };
        float yaw = 90;
        const Pass passes[] = {
            {"through", static_cast<int>(2000 / (10 * kStep)),
             [&](int i) {
                 const float z = bank.z - 1000 + 10 * kStep * static_cast<float>(i);
                 yaw = 90;
                 lookFrom({bank.x, bank.y, z}, {bank.x, bank.y, z + 100});
             }},
            {"turning", static_cast<int>(360 / (30 * kStep / 10)),
             [&](int i) {
                 yaw = 30 * kStep / 10 * static_cast<float>(i);
                 const math::Vector3 eye{bank.x + 300, bank.y, bank.z};
                 const float r = yaw * 0.017453292f;
                 lookFrom(eye, {eye.x + std::cos(r), eye.y, eye.z + std::sin(r)});
             }},
        };
        for (const Pass& pass : passes) {
            double previous = -1, largest = 0, brightest = 0;
            int at = 0;
            for (int i = 0; i <= pass.frames; ++i) {
                pass.place(i);
                // The middle frame of each pass is kept to look at.
                const std::string name = i == pass.frames / 2 ? "fog_pass_" + std::string(pass.name) + "_" +
                                                                    std::to_string(static_cast<int>(size))
                                                              : std::string();
                const double mean = meanLevel(frame(fog, name, yaw));
                brightest = std::max(brightest, mean);
                if (previous >= 0 && std::fabs(mean - previous) > largest) {
                    largest = std::fabs(mean - previous);
                    at = i;
                }
                previous = mean;
            }
            std::printf("fog bank %3.0f %s: brightest %.1f, largest step %.2f levels (frame %d)\n", size,
                        pass.name, brightest, largest, at);
            EXPECT_LE(largest, 2.0) << pass.name << ", half-size " << size << ", frame " << at;
            EXPECT_GT(brightest, 3.0) << pass.name << ": the bank is seen at all";
        }
    }
}

// The set-up fog drawn at half size and added back is the same veil: the same light on average and
// nowhere more than three levels off, since the fog's picture is soft to its edges.
TEST_F(EffectsGl, TheFogAtHalfSizeIsTheSameHaze) {
    effects::ParticleSystem& fog = set_->emitter(effects::Emitter::Fog);
    render::HalfSizeLayer layer;
    for (const auto& [eye, target] : {std::pair{math::Vector3{100, -550, -1500}, math::Vector3{100, -550, 0}},
                                      std::pair{math::Vector3{0, -500, 0}, math::Vector3{0, -500, 100}}}) {
        lookFrom(eye, target);
        const gfx::FrontBufferCopy full = frame(fog, "fog_full_size");
        const gfx::FrontBufferCopy half = frame(fog, "fog_half_size", 90, &layer);
        double fullSum = 0, halfSum = 0;
        int worst = 0;
        for (std::size_t i = 0; i < full.pixels.size(); ++i) {
            fullSum += level(full.pixels[i], 0);
            halfSum += level(half.pixels[i], 0);
            worst = std::max(worst, std::abs(level(full.pixels[i], 0) - level(half.pixels[i], 0)));
        }
        const double n = static_cast<double>(full.pixels.size());
        std::printf("fog from z %.0f: mean %.3f full size, %.3f half size, worst pixel %d levels\n", eye.z,
                    fullSum / n, halfSum / n, worst);
        EXPECT_GT(fullSum / n, level(kBackdrop, 0) + 1.0);
        EXPECT_NEAR(halfSum / n, fullSum / n, 0.1);
        EXPECT_LE(worst, 3);
    }
    EXPECT_EQ(layer.timesAdded(), 2u);
}

// Which emitters of the last pass go through the layer: the fog always, sparks only where they are
// large on the screen. Small sparks keep their bright hearts: drawn beside layered fog, the picture
// is the full-size one to within the fog's own two levels.
TEST_F(EffectsGl, OnlyTheFogAndLargeSparksGoThroughTheHalfSizeLayer) {
    struct Case {
        const char* what;
        bool fog;
        float distance, size;
        std::uint32_t viewportWidth, viewportHeight;
        bool layered;
    };
    // Viewports below 640 x 480 keep everything at full size.
    const Case cases[] = {{"small sparks alone", false, 500, 3, kWidth, kHeight, false},
                          {"large sparks alone", false, 60, 10, kWidth, kHeight, true},
                          {"small sparks in the fog", true, 500, 3, kWidth, kHeight, true},
                          {"large sparks in a small viewport", false, 60, 10, 320, 240, false}};
    lookFrom({100, -550, -1500}, {100, -550, 0});
    for (const Case& c : cases) {
        effects::EffectSet fx;
        fx.createEmitters(pool_);
        if (c.fog) {
            fx.createFog(pool_);
            fx.emitter(effects::Emitter::Fog) = set_->emitter(effects::Emitter::Fog);
        }
        effects::ParticleSystem& sparks = fx.spark(0);
        sparks.setTexture(set_->spark(0).texture());
        for (int i = 0; i < 40; ++i) {
            const float f = static_cast<float>(i);
            sparks.spawn(100 - c.distance * 0.3f + f * c.distance * 0.015f,
                         -550 + (i % 5) * c.distance * 0.05f, -1500 + c.distance, 0, 0, 0, 1, c.size, c.size,
                         100, 255, 100);
        }
        auto passFrame = [&](render::HalfSizeLayer& layer, double above) {
            device_->setViewport({0, 0, kWidth, kHeight, 0, 1});
            device_->clear(gfx::ClearFlags::Target | gfx::ClearFlags::ZBuffer, kBackdrop, 1.0f, 0);
            device_->setViewport({0, 0, c.viewportWidth, c.viewportHeight, 0, 1});
            device_->beginScene();
            additiveParticleState();
            fx.drawFogFireAndSparks(90, 0, {*device_, pool_, textures_}, layer, above);
            device_->endScene();
            device_->setViewport({0, 0, kWidth, kHeight, 0, 1});
            device_->present();
            gfx::FrontBufferCopy f;
            EXPECT_EQ(device_->getFrontBuffer(f), gfx::kOk);
            return f;
        };
        render::HalfSizeLayer never;
        render::HalfSizeLayer layer;
        const gfx::FrontBufferCopy full = passFrame(never, 1e9);
        const gfx::FrontBufferCopy half = passFrame(layer, 0);
        EXPECT_EQ(never.timesAdded(), 0u) << c.what;
        EXPECT_EQ(layer.timesAdded(), c.layered ? 1u : 0u) << c.what;
        int worst = 0;
        long lit = 0;
        for (std::size_t i = 0; i < full.pixels.size(); ++i) {
            worst = std::max(worst, std::abs(level(full.pixels[i], 0) - level(half.pixels[i], 0)));
            lit += level(full.pixels[i], 0) > level(kBackdrop, 0) + 40;
        }
        EXPECT_GT(lit, 40) << c.what << ": the sparks are seen";
        if (!c.layered || c.fog) {
            EXPECT_LE(worst, 2) << c.what;
        }
    }
}

// The chimney's smoke, close enough to fill the picture, goes through the layer as the fog does and
// stays the same veil.
TEST_F(EffectsGl, CloseSmokeGoesThroughTheHalfSizeLayerUnchanged) {
    lookFrom({-1000 + 40, 150, 663}, {-1000 + 40, 150, 763});
    auto smokeFrame = [&](render::HalfSizeLayer& layer, double above) {
        device_->clear(gfx::ClearFlags::Target | gfx::ClearFlags::ZBuffer, kBackdrop, 1.0f, 0);
        device_->beginScene();
        additiveParticleState();
        set_->drawSmoke(90, 0, {*device_, pool_, textures_}, layer, above);
        device_->endScene();
        device_->present();
        gfx::FrontBufferCopy f;
        EXPECT_EQ(device_->getFrontBuffer(f), gfx::kOk);
        return f;
    };
    render::HalfSizeLayer never;
    render::HalfSizeLayer layer;
    const gfx::FrontBufferCopy full = smokeFrame(never, 1e9);
    const gfx::FrontBufferCopy half = smokeFrame(layer, 1.5);
    EXPECT_EQ(layer.timesAdded(), 1u);
    double fullSum = 0, halfSum = 0;
    int worst = 0;
    for (std::size_t i = 0; i < full.pixels.size(); ++i) {
        fullSum += level(full.pixels[i], 0);
        halfSum += level(half.pixels[i], 0);
        worst = std::max(worst, std::abs(level(full.pixels[i], 0) - level(half.pixels[i], 0)));
    }
    const double n = static_cast<double>(full.pixels.size());
    std::printf("close smoke: mean %.3f full size, %.3f half size, worst pixel %d levels\n", fullSum / n,
                halfSum / n, worst);
    EXPECT_GT(fullSum / n, level(kBackdrop, 0) + 1.0);
    EXPECT_NEAR(halfSum / n, fullSum / n, 0.1);
    EXPECT_LE(worst, 3);
}

}  // namespace
