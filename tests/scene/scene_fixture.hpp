#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "../model/model_fixtures.hpp"
#include "../render/image_fixtures.hpp"
#include "effects/effect_set.hpp"
#include "math/vector.hpp"
#include "platform/byte_io.hpp"
#include "platform/gfx/recording/recording_driver.hpp"
#include "render/buffer_pool.hpp"
#include "render/texture_manager.hpp"
#include "render/vertex_kinds.hpp"
#include "scene/emp_format.hpp"
#include "scene/evd_format.hpp"
#include "scene/night_scene.hpp"
#include "scene/scene_context.hpp"
#include "scene/scene_device_state.hpp"
#include "tools/archive/rar_packer.hpp"

// Small hand-made media for the scene: tracks, maps, meshes and an archive holding them.
namespace scenefix {

// Points are in travel order. A segment takes four of them, as line() makes, and two joined
// segments share the point where they meet.
struct Track {
    bool notAShot = false;
    std::vector<scene::evd::PointRecord> points;
};

// Writes the track count, then for each track its point count, two single bytes and the points.
// The input is not checked, so a test can also write tracks that make no sense.
inline std::vector<std::uint8_t> evd(const std::vector<Track>& tracks) {
    platform::ByteWriter w;
    w.i32(static_cast<std::int32_t>(tracks.size()));
    for (const Track& t : tracks) {
        w.u32(static_cast<std::uint32_t>(t.points.size()));
        w.u8(0);
        w.u8(t.notAShot ? scene::evd::kFlagSet : 0);
        for (const auto& p : t.points) {
            w.f32(p.x);
            w.f32(p.y);
            w.f32(p.z);
            w.u8(p.hasTarget ? scene::evd::kFlagSet : 0);
            // The target is written only when its flag is set, so a point takes 21 bytes without
            // one and 33 with one.
            if (p.hasTarget) {
                w.f32(p.tx);
                w.f32(p.ty);
                w.f32(p.tz);
            }
            w.f32(p.speed);
            w.f32(p.pause);
        }
    }
    return std::move(w.bytes());
}

// One straight segment from a to b at `speed`, waiting `pause` at its start.
inline Track line(math::Vector3 a, math::Vector3 b, float speed, float pause = 0.0f, bool notAShot = false) {
    Track t;
    t.notAShot = notAShot;
    for (int i = 0; i < 4; ++i) {
        // Spaces the points evenly at 0, 1/3, 2/3 and 1: from z = 0 to z = 100 they lie at 0,
        // 33.3, 66.7 and 100.
        const float f = static_cast<float>(i) / 3.0f;
        scene::evd::PointRecord p;
        p.x = a.x + (b.x - a.x) * f;
        p.y = a.y + (b.y - a.y) * f;
        p.z = a.z + (b.z - a.z) * f;
        p.speed = speed;
        p.pause = i == 0 ? pause : 0.0f;
        t.points.push_back(p);
    }
    return t;
}

inline std::vector<std::uint8_t> quadMesh(const char* texture = "Stone.jpg") {
    return assets::models::writeEmd(fixtures::quad(texture));
}
inline std::vector<std::uint8_t> skinnedMesh() {
    return assets::models::writeEmd(fixtures::skinnedQuad());
}
inline std::vector<std::uint8_t> motion(std::uint32_t durationMs) {
    // The division is in whole numbers: 1000 ms gives 250, and less than 4 ms gives 0.
    return assets::models::writeEsa(fixtures::motion(2, durationMs, durationMs / 4));
}

// For an object that a track carries, so the position keeps its default.
inline scene::emp::Object flyer(int slot, int track, int kind = scene::emp::kKindPlain) {
    scene::emp::Object o;
    o.modelSlot = slot;
    o.trackIndex = track;
    o.kind = kind;
    o.size = 10.0f;
    return o;
}

// The counterpart of flyer(): the position is given and trackIndex keeps its default.
inline scene::emp::Object standing(int slot, math::Vector3 at, int kind = scene::emp::kKindPlain) {
    scene::emp::Object o;
    o.modelSlot = slot;
    o.position = {at.x, at.y, at.z};
    o.kind = kind;
    o.size = 10.0f;
    return o;
}

// An archive of named entries ("Data\\Map.emp"), kept alive with the view onto it.
class Archive {
  public:
    void add(const std::string& name, std::vector<std::uint8_t> bytes) {
        // Appends without looking for the name, so adding a name twice leaves two entries.
        entries_.push_back({name, false, std::move(bytes)});
    }
    // Packs all entries again on each call and keeps the result in bytes_, because the view only
    // points at it. A view is therefore good until the next call or the end of the Archive.
    media::ResourceView view() {
        packer::PackOptions options;
        options.method = packer::PackMethod::Stored;
        bytes_ = packer::packArchive(entries_, options);
        return {bytes_.data(), static_cast<std::uint32_t>(bytes_.size()), 0};
    }

  private:
    std::vector<packer::PackEntry> entries_;
    std::vector<std::uint8_t> bytes_;
};

// The unit normal of every camera-facing quad (six lit vertices) of a particle draw.
inline std::vector<math::Vector3> quadNormals(const gfx::RecordedDraw& draw) {
    std::vector<math::Vector3> normals;
    const std::size_t stride = sizeof(render::LitVertex);
    for (std::size_t q = 0; q + 6 * stride <= draw.vertices.size(); q += 6 * stride) {
        math::Vector3 c[3];
        for (int v = 0; v < 3; ++v) {
            std::memcpy(&c[v], draw.vertices.data() + q + v * stride, sizeof c[v]);
        }
        const math::Vector3 n = math::cross(math::subtract(c[1], c[0]), math::subtract(c[2], c[0]));
        normals.push_back(math::scale(n, 1.0f / math::length(n)));
    }
    return normals;
}

// The context of a scene on `pool` and `textures` over `archive`.
inline scene::SceneContext sceneContext(render::BufferPool& pool, render::TextureManager& textures,
                                        Archive& archive) {
    scene::SceneContext c;
    c.pool = &pool;
    c.textures = &textures;
    c.archive = archive.view();
    return c;
}

}  // namespace scenefix

// A recording device with its own pool and texture manager, and a scene set up on it from the
// archive the test fills.
class SceneRig : public ::testing::Test {
  protected:
    void SetUp() override {
        gfx::FakeSystem system;
        system.adapters.emplace_back();
        driver_ = std::make_unique<gfx::RecordingDriver>(system);
        gfx::PresentParameters p;
        p.backBufferWidth = 640;
        p.backBufferHeight = 480;
        p.backBufferFormat = gfx::Format::X8R8G8B8;
        p.enableAutoDepthStencil = true;
        p.autoDepthStencilFormat = gfx::Format::D24X8;
        // Asserted rather than expected, because the lines below use the device.
        ASSERT_EQ(driver_->createDevice(0, gfx::DeviceType::Hal, nullptr, 0, p, device_), gfx::kOk);
        pool_.attach(device_.get());
        textures_.initialise(driver_.get(), device_.get(), gfx::Format::X8R8G8B8, nullptr);
        scene::applySceneDeviceState(*device_);
    }

    scene::SceneContext context() {
        scene::SceneContext c = scenefix::sceneContext(pool_, textures_, archive_);
        c.log = [this](std::string_view line) { log_.emplace_back(line); };
        return c;
    }

    // A tiny picture of its own at `path`, so each draw can be told by its texture.
    void addPicture(const std::string& path) {
        std::string name = path;
        std::replace(name.begin(), name.end(), '/', '\\');
        const std::vector<std::uint8_t> rgba(4 * 4 * 4, 200);
        archive_.add(name, fixtures::tga32(4, 4, rgba));
    }
    // One for every effect: the emitters' and the eyes' frames.
    void addEffectPictures() {
        for (const auto& kind : effects::kEmitterKinds) {
            addPicture(std::string(kind.textureFile));
        }
        for (int i = 2; i <= 6; ++i) {
            addPicture("Texture/eyes/eye0" + std::to_string(i) + ".tga");
        }
    }

    // Sets the scene up from the archive as it stands, with seed 1.
    scene::NightScene& load(int onlyTrack = -1) {
        // Destroys the scene of an earlier load(), so references returned by that call must not be
        // used any more.
        scene_ = std::make_unique<scene::NightScene>();
        // The choice of a single track is made before loadScene. A negative number leaves it out.
        if (onlyTrack >= 0) {
            scene_->playOnlyTrack(onlyTrack);
        }
        scene::SceneContext c = context();
        scene_->loadScene(*device_, c, 1);
        return *scene_;
    }

    gfx::DeviceRecord& record() { return *driver_->devices().back(); }

    // Members are destroyed from the last up: the scene goes before the textures, pool, device and
    // driver it was set up on, and the archive bytes go last.
    scenefix::Archive archive_;
    std::unique_ptr<gfx::RecordingDriver> driver_;
    std::unique_ptr<gfx::Device> device_;
    render::BufferPool pool_;
    render::TextureManager textures_;
    std::unique_ptr<scene::NightScene> scene_;
    std::vector<std::string> log_;
};
