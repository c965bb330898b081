// Any bytes as a motion of a small skinned mesh with three bones: loaded, played at times taken
// from the input, skinned and drawn on the recording device with a fresh buffer pool.
#include <cmath>
#include <cstdint>
#include <cstring>

#include "assets/models/emd_document.hpp"
#include "model/model.hpp"
#include "model_fuzz_device.hpp"

namespace {

const std::vector<std::uint8_t>& meshImage() {
    static const std::vector<std::uint8_t> image = [] {
        using namespace assets::models;
        EmdDocument d;
        d.materials.push_back({});
        d.materials[0].texture = "Wing.tga";
        d.bones = {{"root", -1}, {"arm", 0}, {"hand", 1}};
        EmdObject o;
        o.name = "Wing";
        for (int i = 0; i < 4; ++i) {
            EmdVertex v;
            v.position = {static_cast<float>(i % 2), static_cast<float>(i / 2), 0};
            const auto bone = static_cast<std::uint32_t>(i % 3);
            v.weights = {{bone, 0.6f, v.position}, {(bone + 1) % 3, 0.4f, v.position}};
            v.normals = {
                {Vec3{0, 0, -1}, {{bone, 0.6f, Vec3{0, 0, -1}}, {(bone + 1) % 3, 0.4f, Vec3{0, 0, -1}}}}};
            v.uvLists = {{Vec2{0, 0}}};
            o.vertices.push_back(v);
        }
        EmdGroup g;
        g.material = 0;
        g.faces = {{{0, 1, 2}, {0, 0, 0}}, {{1, 3, 2}, {0, 0, 0}}};
        g.uvSets = {{{0, 0, 0}, {0, 0, 0}}};
        o.groups.push_back(g);
        d.objects.push_back(o);
        return writeEmd(d);
    }();
    return image;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using modelfuzz::check;
    modelfuzz::Stage& s = modelfuzz::stage();
    s.fresh();
    render::BufferPool pool;
    pool.attach(s.device.get());
    model::Model m;
    check(m.loadModel("wing.emd", meshImage(), pool) == gfx::kOk);
    const gfx::Result r = m.loadAnimation("fuzz.esa", std::span(data, size));
    check(r == gfx::kOk || r == model::kEFail);
    check(m.animationCount() == (r == gfx::kOk ? 1u : 0u));
    // Times from the input's last bytes, including negative, huge and non-finite ones.
    float times[3] = {0, 0, 0};
    if (size >= sizeof(times)) {
        std::memcpy(times, data + size - sizeof(times), sizeof(times));
    }
    for (float t : times) {
        m.setAnimationTime(t);
        const float d = m.animationDuration();
        check(m.time() == 0 || !std::isfinite(t) || m.time() <= d || m.time() == t);
        m.advanceAnimation(std::fabs(t) < 1e6f ? std::fabs(t) : 16.0f);
        m.drawModel(*s.device, s.frustum);
        m.skin();
    }
    return 0;
}
