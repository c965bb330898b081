// The scene map file from arbitrary bytes: the reader must refuse or accept without reading past
// the input, and whatever it accepts must update and draw with slots and tracks that may not exist.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "model_fuzz_device.hpp"
#include "platform/byte_io.hpp"
#include "render/buffer_pool.hpp"
#include "render/texture_manager.hpp"
#include "scene/emp_reader.hpp"
#include "scene/scene_map.hpp"

namespace {

// One track of one straight segment for the followers that name track 0.
std::vector<std::uint8_t> oneTrack() {
    platform::ByteWriter w;
    w.i32(1);
    w.u32(4);
    w.u8(0);
    w.u8(1);
    for (int i = 0; i < 4; ++i) {
        w.f32(10.0f * static_cast<float>(i));
        w.f32(0);
        w.f32(0);
        w.u8(0);
        w.f32(1.0f);
        w.f32(i == 0 ? 0.5f : 0.0f);
    }
    return std::move(w.bytes());
}

struct World {
    modelfuzz::Stage stage;
    render::BufferPool pool;
    render::TextureManager textures;
    scene::CameraTrackSet tracks;
    scene::SceneMap map;

    World() {
        pool.attach(stage.device.get());
        textures.initialise(nullptr, stage.device.get(), gfx::Format::X8R8G8B8, nullptr);
        modelfuzz::check(tracks.load(oneTrack()));
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static World world;
    world.stage.fresh();
    const std::span<const std::uint8_t> bytes(data, size);
    scene::emp::Map parsed;
    std::string error;
    const bool accepted = scene::emp::readEmp(bytes, parsed, error);
    modelfuzz::check(accepted == error.empty());
    modelfuzz::check(parsed.slots.size() <= scene::emp::kMaxSlots);
    modelfuzz::check(parsed.objects.size() <= scene::emp::kMaxObjects);

    scene::SceneContext context;  // no archive: every slot stays empty
    context.pool = &world.pool;
    context.textures = &world.textures;
    world.map.setTracks(&world.tracks);
    modelfuzz::check(world.map.load(bytes, context) == accepted);
    for (float step : {0.0f, 0.4f, 3.0f, 250.0f}) {
        world.map.update(step);
    }
    world.map.draw(*world.stage.device, world.pool, world.textures, world.stage.frustum, 0);
    world.map.draw(*world.stage.device, world.pool, world.textures, world.stage.frustum, 1);
    return 0;
}
