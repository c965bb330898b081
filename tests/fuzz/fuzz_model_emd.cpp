// Any bytes as a mesh: loaded onto the recording device with a fresh buffer pool, then skinned
// and drawn. The loader must answer 0 or E_FAIL; a refused model holds nothing and draws nothing.
#include <cstdint>

#include "model/model.hpp"
#include "model_fuzz_device.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using modelfuzz::check;
    modelfuzz::Stage& s = modelfuzz::stage();
    s.fresh();
    render::BufferPool pool;
    pool.attach(s.device.get());
    model::Model m;
    const gfx::Result r = m.loadModel("fuzz.emd", std::span(data, size), pool);
    check(r == gfx::kOk || r == model::kEFail);
    if (r != gfx::kOk) {
        check(m.objects().empty() && pool.vertexSlotCount() == 0 && pool.indexSlotCount() == 0);
    }
    m.alphaReference = 150;
    m.skin();
    m.drawModel(*s.device, s.frustum);
    if (r != gfx::kOk) {
        check(s.record().draws.empty());
    }
    for (const gfx::RecordedDraw& d : s.record().draws) {
        for (std::uint16_t i : d.indexList) {
            check(i < d.vertexCount);
        }
    }
    return 0;
}
