/*
 * Tests the pool that owns vertex and index buffers and hands out typed slot handles for them.
 * Creating a buffer writes the slot number into the caller's handle; filling, locking and binding
 * then go through that handle. The device underneath records its calls as text, so a test marks
 * the current count, binds, and compares what was added. Failure paths matter as much: a bad
 * handle or an oversized fill must be refused without touching memory.
 */
#include <gtest/gtest.h>

#include <type_traits>

#include "render/buffer_pool.hpp"
#include "render/vertex_kinds.hpp"
#include "support/recording_device_test.hpp"

namespace {

using render::BufferPool;
using render::IndexBufferHandle;
using render::VertexBufferHandle;

// A handle of one kind never stands for the other, nor for a bare slot number.
static_assert(!std::is_convertible_v<VertexBufferHandle, IndexBufferHandle>);
static_assert(!std::is_convertible_v<IndexBufferHandle, VertexBufferHandle>);
// A number becomes a handle only when spelled out, as in VertexBufferHandle{7}, so a slot count or
// index cannot slip in as an argument.
static_assert(!std::is_convertible_v<int, VertexBufferHandle>);

class BufferPoolTest : public fixtures::RecordingDeviceTest {
  protected:
    // The back buffer size is what screen quad fractions are multiplied by, so the pixel numbers
    // below depend on 640 by 480. It is set in the constructor, which gtest runs before SetUp.
    BufferPoolTest() { params_ = backBuffer(640, 480, false); }
};

TEST_F(BufferPoolTest, HandlesCountUpAndAHandedOutHandleIsReplacedInPlace) {
    VertexBufferHandle a;
    VertexBufferHandle b;
    EXPECT_EQ(pool_.createVertexBuffer(a, render::kScreenVertexFormat, 4), gfx::kOk);
    EXPECT_EQ(pool_.createVertexBuffer(b, render::kScreenVertexFormat, 4), gfx::kOk);
    EXPECT_EQ(a.slot(), 0);
    EXPECT_EQ(b.slot(), 1);
    // Remembered to prove that the second create for a makes a new buffer in the same slot.
    const gfx::VertexBuffer* before = pool_.vertexSlot(VertexBufferHandle{0})->buffer.get();
    EXPECT_EQ(pool_.createVertexBuffer(a, render::kLitVertexFormat, 12), gfx::kOk);
    EXPECT_EQ(a.slot(), 0);
    EXPECT_NE(pool_.vertexSlot(VertexBufferHandle{0})->buffer.get(), before);
    VertexBufferHandle never{7};  // not handed out yet: a new slot, the next one
    EXPECT_EQ(pool_.createVertexBuffer(never, render::kMeshVertexFormat, 1), gfx::kOk);
    EXPECT_EQ(never.slot(), 2);
    EXPECT_EQ(pool_.vertexSlotCount(), 3u);

    // The replaced slot: code 338, 12 vertices, stride 36, 432 bytes.
    const auto* slot = pool_.vertexSlot(VertexBufferHandle{0});
    EXPECT_EQ(slot->stride, 36u);
    gfx::VertexBufferDesc desc;
    slot->buffer->getDesc(desc);
    EXPECT_EQ(desc.length, 432u);
    EXPECT_EQ(desc.fvf, 338u);
    EXPECT_EQ(desc.pool, gfx::Pool::Managed);
    EXPECT_EQ(pool_.vertexSlot(VertexBufferHandle{2})->stride, 56u);

    const std::size_t mark = record().calls.size();
    pool_.bindVertices(0, VertexBufferHandle{0});
    // 0x152 is 338, the format code. vb#3 is the replacement: the third buffer made, after the
    // first ones for a and b.
    EXPECT_EQ(record().callsSince(mark),
              (std::vector<std::string>{"SetVertexShader(0x152)", "SetStreamSource(0, vb#3, 36)"}));
}

TEST_F(BufferPoolTest, ScreenQuadCornersAreViewportFractionsAndKeepDepth) {
    VertexBufferHandle h;
    ASSERT_EQ(pool_.createVertexBuffer(h, render::kScreenVertexFormat, 4), gfx::kOk);
    render::ScreenVertex initial[4];
    for (auto& v : initial) {
        // Depth and rhw are set here because the quad fill leaves them alone; position, colour and
        // texture coordinates start at zero and must be overwritten.
        v = render::ScreenVertex{0, 0, 0.99f, 1.0f, 0, 0, 0};
    }
    ASSERT_TRUE(pool_.fillVertices(h, initial, sizeof initial));
    ASSERT_TRUE(pool_.fillScreenQuad(h, 0.25f, 0.25f, 0.5f, 0.5f, 0xFF112233, 0, 0, 1, 1));
    const auto* v = static_cast<const render::ScreenVertex*>(pool_.lockVertices(h));
    ASSERT_NE(v, nullptr);
    // Left is 0.25 * 640 = 160 and right 0.75 * 640 = 480; top is 0.25 * 480 = 120 and bottom 0.75
    // * 480 = 360. The corners run bottom left, top left, bottom right, top right, with v = 1 at
    // the bottom.
    const float expected[4][4] = {{160, 360, 0, 1}, {160, 120, 0, 0}, {480, 360, 1, 1}, {480, 120, 1, 0}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(v[i].x, expected[i][0]) << i;
        EXPECT_EQ(v[i].y, expected[i][1]) << i;
        EXPECT_EQ(v[i].u, expected[i][2]) << i;
        EXPECT_EQ(v[i].v, expected[i][3]) << i;
        EXPECT_EQ(v[i].z, 0.99f);
        EXPECT_EQ(v[i].rhw, 1.0f);
        EXPECT_EQ(v[i].colour, 0xFF112233u);
    }
    pool_.unlockVertices(h);
}

TEST_F(BufferPoolTest, RefusesRatherThanOverrunningAndFailedBuffersActAsNone) {
    // An unknown format keeps stride 0, so no buffer can be made; the handle is still handed out.
    VertexBufferHandle broken;
    EXPECT_LT(pool_.createVertexBuffer(broken, 0x102, 4), 0);
    // The failed create still uses up slot 0, so the result code, not the handle, tells whether
    // there is a buffer.
    EXPECT_EQ(broken.slot(), 0);
    EXPECT_EQ(pool_.lockVertices(broken), nullptr);
    const render::ScreenVertex quad[4] = {};
    EXPECT_FALSE(pool_.fillVertices(broken, quad, sizeof quad));
    EXPECT_FALSE(pool_.fillScreenQuad(broken, 0, 0, 1, 1, 0, 0, 0, 1, 1));
    const std::size_t mark = record().calls.size();
    pool_.bindVertices(0, broken);
    pool_.bindVertices(0, VertexBufferHandle{99});
    // The failed slot still sets its format code before a null stream. Slot 99 was never handed
    // out and has no format, so it clears the stream alone.
    EXPECT_EQ(record().callsSince(mark),
              (std::vector<std::string>{"SetVertexShader(0x102)", "SetStreamSource(0, null, 0)",
                                        "SetStreamSource(0, null, 0)"}));
    EXPECT_EQ(pool_.lockVertices(render::kNoBuffer), nullptr);
    EXPECT_EQ(pool_.lockIndices(IndexBufferHandle{5}), nullptr);

    // A fill larger than the buffer copies nothing.
    VertexBufferHandle small;
    // Room for two vertices, while both fills below bring four.
    ASSERT_EQ(pool_.createVertexBuffer(small, render::kScreenVertexFormat, 2), gfx::kOk);
    EXPECT_FALSE(pool_.fillVertices(small, quad, sizeof quad));
    EXPECT_FALSE(pool_.fillScreenQuad(small, 0, 0, 1, 1, 0, 0, 0, 1, 1));

    // Index buffers: 16-bit, locked whole.
    IndexBufferHandle ib;
    ASSERT_EQ(pool_.createIndexBuffer(ib, 6), gfx::kOk);
    // Index slots are counted apart from vertex slots, so this is 0 although two vertex slots are
    // taken.
    EXPECT_EQ(ib.slot(), 0);
    std::uint16_t* indices = pool_.lockIndices(ib);
    ASSERT_NE(indices, nullptr);
    indices[5] = 77;
    pool_.unlockIndices(ib);
    gfx::IndexBufferDesc idesc;
    pool_.indexSlot(ib)->buffer->getDesc(idesc);
    // Six indices of two bytes each.
    EXPECT_EQ(idesc.length, 12u);
}

// A small back buffer: only the pool's slots matter here.
class BufferPoolCapacity : public fixtures::RecordingDeviceTest {
  protected:
    BufferPoolCapacity() { params_ = backBuffer(64, 64, false); }
};

TEST_F(BufferPoolCapacity, TheSlotAfterTheLastIsRefused) {
    BufferPool& pool = pool_;
    // Both kinds are filled side by side, which shows that each has its own kMaxBufferSlots slots.
    for (std::uint32_t i = 0; i < render::kMaxBufferSlots; ++i) {
        VertexBufferHandle h;
        pool.createVertexBuffer(h, render::kScreenVertexFormat, 1);
        IndexBufferHandle ih;
        pool.createIndexBuffer(ih, 1);
        ASSERT_EQ(h.slot(), static_cast<std::int32_t>(i));
        ASSERT_EQ(ih.slot(), static_cast<std::int32_t>(i));
    }
    VertexBufferHandle h;
    EXPECT_EQ(pool.createVertexBuffer(h, render::kScreenVertexFormat, 1), gfx::kOutOfMemory);
    EXPECT_EQ(h.slot(), -1);
    IndexBufferHandle ih{3};
    EXPECT_EQ(pool.createIndexBuffer(ih, 1), gfx::kOutOfMemory);
    // The 3 carried in does not help: the call is refused and the handle is overwritten with -1,
    // so the caller no longer holds a slot number.
    EXPECT_EQ(ih.slot(), -1);
    // A handed-out handle can still be refilled.
    VertexBufferHandle last{static_cast<std::int32_t>(render::kMaxBufferSlots - 1)};
    EXPECT_EQ(pool.createVertexBuffer(last, render::kScreenVertexFormat, 4), gfx::kOk);
    EXPECT_EQ(last.slot(), static_cast<std::int32_t>(render::kMaxBufferSlots - 1));
}

}  // namespace
