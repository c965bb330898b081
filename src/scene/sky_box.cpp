/*
 * Draws a textured box that surrounds the camera and seems infinitely far away. The geometry is a
 * fixed table scaled into one vertex buffer, six vertices a face, and each face takes its picture
 * from a slot of the chosen set. Loading fills the buffer, names the pictures and then reads them;
 * drawing changes the view, depth clamping and mip filter for its own use and sets them back at
 * the end. Buffer order and slot order differ, and kFaceSlots translates between them.
 */
#include "scene/sky_box.hpp"

#include <string>
#include <vector>

namespace scene {

namespace {

// The coordinates stop a quarter of a percent short of the picture's edges, one texel on a picture
// 400 wide, so that filtering along the box's seams does not reach past the edge.
constexpr float kLo = 0.0025f;
constexpr float kHi = 0.9975f;
constexpr std::uint32_t kWhite = 0xFFFFFFFF;

struct Corner {
    float x, y, z, u, v;
};

// Positions in half-sizes (x and z 1000, y 750), with the inset texture coordinates.
constexpr Corner kCorners[SkyBox::kVertexCount] = {
    {-1, -1, 1, kHi, kHi},  {-1, 1, 1, kHi, kLo},   {1, 1, 1, kLo, kLo},    {1, 1, 1, kLo, kLo},
    {1, -1, 1, kLo, kHi},   {-1, -1, 1, kHi, kHi},  {-1, 1, -1, kLo, kLo},  {-1, -1, -1, kLo, kHi},
    {1, 1, -1, kHi, kLo},   {1, -1, -1, kHi, kHi},  {1, 1, -1, kHi, kLo},   {-1, -1, -1, kLo, kHi},
    {-1, -1, -1, kHi, kHi}, {-1, 1, -1, kHi, kLo},  {-1, 1, 1, kLo, kLo},   {-1, 1, 1, kLo, kLo},
    {-1, -1, 1, kLo, kHi},  {-1, -1, -1, kHi, kHi}, {1, 1, -1, kLo, kLo},   {1, -1, -1, kLo, kHi},
    {1, 1, 1, kHi, kLo},    {1, 1, 1, kHi, kLo},    {1, -1, -1, kLo, kHi},  {1, -1, 1, kHi, kHi},
    {-1, 1, -1, kLo, kLo},  {1, 1, -1, kLo, kHi},   {1, 1, 1, kHi, kHi},    {1, 1, 1, kHi, kHi},
    {-1, 1, 1, kHi, kLo},   {-1, 1, -1, kLo, kLo},  {1, -1, -1, kHi, kHi},  {-1, -1, -1, kLo, kHi},
    {1, -1, 1, kHi, kLo},   {1, -1, 1, kHi, kLo},   {-1, -1, -1, kLo, kHi}, {-1, -1, 1, kLo, kLo},
};

constexpr float kHalfWidth = 1000.0f;
constexpr float kHalfHeight = 750.0f;

}  // namespace

// Scales the unit corners to the box: the first, (-1, -1, 1), becomes (-1000, -750, 1000). All
// vertices share one upward normal and plain white.
std::array<render::LitVertex, SkyBox::kVertexCount> SkyBox::vertices() {
    std::array<render::LitVertex, kVertexCount> out{};
    for (int i = 0; i < kVertexCount; ++i) {
        const Corner& c = kCorners[i];
        out[static_cast<std::size_t>(i)] = render::LitVertex{
            c.x * kHalfWidth, c.y * kHalfHeight, c.z * kHalfWidth, 0, 1, 0, kWhite, c.u, c.v};
    }
    return out;
}

gfx::Result SkyBox::create(render::BufferPool& pool) {
    const gfx::Result made = pool.createVertexBuffer(buffer_, render::kLitVertexFormat, kVertexCount);
    if (gfx::failed(made)) {
        return made;
    }
    const auto v = vertices();
    // The array is a std::array and not a pointer, so sizeof gives the bytes of all 36 vertices.
    return pool.fillVertices(buffer_, v.data(), sizeof(v)) ? gfx::kOk : gfx::kFail;
}

void SkyBox::setFacePath(int slot, std::string_view path) {
    if (slot >= 0 && slot < kFaces) {
        render::TextureRef& ref = sets_[0][static_cast<std::size_t>(slot)];
        // Starts from an empty reference so that nothing of the slot's former picture stays with
        // the new path.
        ref = render::TextureRef{};
        render::setText(ref.name, path);
    }
}

void SkyBox::setSetCount(int count) {
    // Held within 0 to kMaxSets, because loadTextures and draw use the count as their bound into
    // sets_: 12 becomes 10 and -1 becomes 0.
    setCount_ = count < 0 ? 0 : (count > kMaxSets ? kMaxSets : count);
}

void SkyBox::load(SceneContext& context) {
    if (context.pool != nullptr) {
        create(*context.pool);
    }
    setSetCount(1);
    for (int slot = 0; slot < kFaces; ++slot) {
        // Slots 0 and 1 are the bottom and the top, as kFaceSlots shows; the other four are the
        // sides.
        setFacePath(slot, slot < 2 ? "Texture/SkyBox/Sky.jpg" : "Texture/SkyBox/Background03.jpg");
    }
    setBrightness(255);
    // Comes last because it reads the set count and the paths given above.
    loadTextures(context);
}

void SkyBox::loadTextures(SceneContext& context) {
    if (context.textures == nullptr) {
        return;
    }
    for (int set = 0; set < setCount_; ++set) {
        for (int slot : kLoadOrder) {
            render::TextureRef& ref = sets_[static_cast<std::size_t>(set)][static_cast<std::size_t>(slot)];
            // Copied out because the whole reference, name included, is replaced further down.
            const std::string path(ref.nameText());
            std::vector<std::uint8_t> bytes;
            // A face that cannot be read is skipped and the others still load.
            if (path.empty() || !context.extract(path, bytes)) {
                continue;
            }
            ref = context.textures->createFromMemory(bytes.data(), bytes.size(), path, "", true);
        }
    }
}

const render::TextureRef& SkyBox::face(int set, int slot) const {
    // One shared empty reference serves every index out of range, so the returned reference stays
    // valid in that case too.
    static const render::TextureRef none;
    if (set < 0 || set >= kMaxSets || slot < 0 || slot >= kFaces) {
        return none;
    }
    return sets_[static_cast<std::size_t>(set)][static_cast<std::size_t>(slot)];
}

void SkyBox::draw(gfx::Device& device, render::BufferPool& pool, render::TextureManager& textures,
                  int set) const {
    if (set < 0 || set >= setCount_) {
        return;
    }
    gfx::Matrix view;
    device.getTransform(gfx::TransformType::View, view);
    gfx::Matrix centred = view;
    // The fourth row holds the view's translation; with it cleared only the rotation is left, and
    // the box stays centred on the eye.
    centred.m[3][0] = 0.0f;
    centred.m[3][1] = 0.0f;
    centred.m[3][2] = 0.0f;
    centred.m[3][3] = 1.0f;
    device.setTransform(gfx::TransformType::View, centred);
    // The faces lie 1000 away and the far plane at 900: clamping depth keeps the far plane from
    // cutting holes into the sky.
    device.setRenderState(gfx::RenderState::DepthClampEnable, 1);
    // The faces are seen at about their pictures' own size: the nearest mip level alone shows them
    // as the blend of two levels does, for half the texels read.
    std::uint32_t mipFilter = gfx::TextureFilter::Linear;
    // Read first so that the caller's filter can be put back; the linear value above stands if the
    // device writes nothing.
    device.getTextureStageState(0, gfx::StageState::MipFilter, mipFilter);
    device.setTextureStageState(0, gfx::StageState::MipFilter, gfx::TextureFilter::Point);
    pool.bindVertices(0, buffer_);
    device.setVertexShader(render::kLitVertexFormat);
    for (int f = 0; f < kFaces; ++f) {
        // The loop counts in buffer order. Face 2 starts at vertex 12, the -x side, and takes its
        // picture from slot 3.
        textures.apply(0, face(set, kFaceSlots[static_cast<std::size_t>(f)]));
        device.drawPrimitive(gfx::PrimitiveType::TriangleList, static_cast<std::uint32_t>(f * 6), 2);
    }
    device.setRenderState(gfx::RenderState::DepthClampEnable, 0);
    device.setTextureStageState(0, gfx::StageState::MipFilter, mipFilter);
    device.setTransform(gfx::TransformType::View, view);
}

}  // namespace scene
