#pragma once

#include <array>
#include <cstdint>
#include <utility>

#include "effects/effects_context.hpp"
#include "effects/random_source.hpp"
#include "effects/renderer.hpp"
#include "platform/gfx/device.hpp"
#include "render/buffer_pool.hpp"
#include "render/texture_manager.hpp"

namespace effects {

constexpr std::size_t kEyePairs = 12;
constexpr std::size_t kEyeFrames = 5;  // 0 closed .. 4 wide open
constexpr float kBlinkLength = 24.0f;  // scene units of one blink
constexpr std::uint32_t kEyeBufferVertices = 144;
constexpr std::uint32_t kEyeAlphaReference = 5;

struct EyePair {
    float angle = 0.0f;   // place on the ring, degrees
    float timer = -1.0f;  // scene units left of the current blink
    std::int32_t blinksLeft = -1;
    std::int32_t frame = 0;  // the picture shown, 0..kEyeFrames-1
    render::VertexBufferHandle vertexBuffer = render::kNoBuffer;
};

// The frame a blink shows with `timer` units left: opening over the first five units, open, and
// closing over the last five; closed before and after.
std::int32_t eyeFrame(float timer);

// Twelve pairs of eyes on the eye ring of the world's layout, facing its centre. Each blinks a few times and
// then opens somewhere else.
class EyeRing {
  public:
    // The verbs every object of the scene answers.
    // The context's source, then, with a pool, a buffer for each pair and every pair placed.
    void load(const EffectsContext& context);
    // The pairs' buffers live in the pool, which keeps them over a reset: nothing to make again.
    void restore(gfx::Device&, const EffectsContext&) {}
    void update(float step);
    // Cut out with the alpha test, unblended; then the effects' additive blending, culling and no
    // alpha test again.
    void draw(const Renderer& renderer);

    // The source the placing draws from (math::frand until one is given).
    void useRandom(RandomSource random) { random_ = std::move(random); }
    // A buffer for each pair in `pool`, which the ring keeps for placing the pairs later.
    void createBuffers(render::BufferPool& pool);
    // Every pair to a random place, part-way through its first blink.
    void placeAll();

    void setFrameTexture(std::size_t frame, const render::TextureRef& texture);
    const render::TextureRef& frameTexture(std::size_t frame) const;
    EyePair& pair(std::size_t i) { return pairs_[i < kEyePairs ? i : kEyePairs - 1]; }
    const std::array<EyePair, kEyePairs>& pairs() const { return pairs_; }

  private:
    // A new place for `p`, a whole first blink ahead of it or, with `randomTimer`, part of one.
    void place(EyePair& p, bool randomTimer);
    void writeQuad(const EyePair& p, float y);

    std::array<EyePair, kEyePairs> pairs_{};
    std::array<render::TextureRef, kEyeFrames> frames_{};
    render::BufferPool* pool_ = nullptr;
    RandomSource random_;
};

}  // namespace effects
