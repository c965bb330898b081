/*
 * Draws cast members on a real device and hands back the pixels, saving each picture as a PNG as
 * well. castArchive() packs the generated files in memory, load() takes a mesh, its textures and a
 * clip out of that archive, and draw() or drawInScene() places a camera, draws through
 * drawAsTheMapDoes() and ends in finish(). open() must succeed first, because everything else uses
 * its device and pool. The camera of the last picture stays in view_, where projectedBounds()
 * reads it.
 */
#include "cast_fixture.hpp"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "assets/effects/effect_pictures.hpp"
#include "assets/models/creatures.hpp"
#include "effects/eye_ring.hpp"
#include "effects/renderer.hpp"
#include "effects/scene_textures.hpp"
#include "math/view_matrices.hpp"
#include "media/media_archive.hpp"
#include "platform/image/png_writer.hpp"
#include "render/device_state.hpp"
#include "render/vertex_kinds.hpp"
#include "scene/scene_device_state.hpp"
#include "tools/archive/rar_packer.hpp"
#include "world/world_layout.hpp"

namespace cast_test {

// Built once and shared. The heights come from the world layout, so pictures follow a change
// there; the values are matched to CastMember's fields by position.
const std::vector<CastMember>& castMembers() {
    // clang-format off
    static const std::vector<CastMember> all = {
        {"Meshes/skull.EMD", {"Meshes/skull1.ESA", "Meshes/skull2.ESA", "Meshes/skull3.ESA"}, world::kSkullHeight, true, false, 50, 0.15f},
        {"Meshes/bat.EMD", {"Meshes/bat.ESA"}, world::kBatHeight, false, false, 50, 0.04f},
        {"Meshes/ghost1.EMD", {"Meshes/Ghost1.ESA"}, world::kGhostHeights[0], false, true, 0, 0.3f},
        {"Meshes/ghost2.EMD", {"Meshes/Ghost2.ESA"}, world::kGhostHeights[1], false, true, 0, 0.3f},
        {"Meshes/Pumkin.emd", {"Meshes/Pumkin1.esa", "Meshes/Pumkin2.esa", "Meshes/Pumkin3.esa", "Meshes/Pumkin4.esa"}, world::kPumpkinHeight, false, false, 150, 0.2f},
        {"Meshes/Skel1.emd", {}, world::kSkeletonHeights[0], true, false, 0, 0.06f},
        {"Meshes/Skel2.emd", {}, world::kSkeletonHeights[1], true, false, 0, 0.06f},
        {"Meshes/Skel3.emd", {}, world::kSkeletonHeights[2], true, false, 0, 0.06f},
        {"Meshes/witch.EMD", {}, world::kWitchHeight, false, false, 50, 0.005f},
        {"Meshes/Skel4.emd", {}, world::kSkeletonHeights[3], true, false, 0, 0.06f},
        {"Meshes/Crow.emd", {"Meshes/Crow2.esa"}, world::kCrowHeight, true, false, 150, 0.15f},
    };
    // clang-format on
    return all;
}

// Packed on the first call and kept to the end of the run, because the ResourceViews made from it
// hold a bare pointer to these bytes.
const std::vector<std::uint8_t>& castArchive() {
    static const std::vector<std::uint8_t> archive = [] {
        std::vector<packer::PackEntry> entries = {{"Meshes", true, {}}, {"Texture", true, {}}};
        for (const assets::models::ModelFile& f : assets::models::allCreatureFiles()) {
            std::string name = f.path;
            // Entries are stored with backslashes, "Meshes\bat.EMD", while load() asks for
            // "Meshes/bat.EMD".
            std::replace(name.begin(), name.end(), '/', '\\');
            entries.push_back({name, false, f.bytes});
        }
        // The skulls' fire picture, for drawing them as the scene does.
        for (const assets::effects::EffectPicture& p : assets::effects::effectPictures()) {
            if (p.path == "Texture/particle.jpg") {
                entries.push_back({"Texture\\particle.jpg", false, p.bytes});
            }
        }
        return packer::packArchive(entries, packer::PackOptions{});
    }();
    return archive;
}

// The error text is written only on failure. Neither load() nor a draw may be called after a false
// result.
bool CastFrame::open(std::string& error) {
    if (!gl_.open({kWidth, kHeight})) {
        error = gl_.error;
        return false;
    }
    return true;
}

// A null clip leaves the model without an animation. The result speaks for the mesh and the clip
// only, and after false the model may already hold its mesh, so it should not be drawn.
bool CastFrame::load(const CastMember& member, const char* clip, model::Model& out) {
    const std::vector<std::uint8_t>& archive = castArchive();
    media::ResourceView view{archive.data(), static_cast<std::uint32_t>(archive.size()), 0};
    std::vector<std::uint8_t> bytes;
    std::uint32_t size = 0;
    if (media::mediaArchive().extract(bytes, size, member.mesh, view, nullptr) != 1 ||
        out.loadModel(member.mesh, bytes, gl_.pool) != gfx::kOk) {
        return false;
    }
    out.loadModelTextures(gl_.textures, view);
    if (clip != nullptr) {
        // The buffer that held the mesh is used again for the clip, so the mesh has to be loaded
        // by this point.
        if (media::mediaArchive().extract(bytes, size, clip, view, nullptr) != 1 ||
            out.loadAnimation(clip, bytes) != gfx::kOk) {
            return false;
        }
        out.selectAnimation(0);
    }
    out.alphaReference = member.alphaReference;
    out.fitSizeY(member.height);
    out.setPosition(0, 0, 0);
    return true;
}

// Views the model by itself from a circle around it, with yaw in degrees and a zoom above 1 coming
// closer. The model is left fitted to the capped height, not to the member's own.
std::vector<std::uint32_t> CastFrame::draw(model::Model& m, const CastMember& member, float timeMs, float yaw,
                                           float zoom, const std::string& name) {
    gfx::Device& d = *gl_.device;
    d.beginScene();
    scene::applySceneDeviceState(d);
    d.clear(gfx::ClearFlags::Target | gfx::ClearFlags::ZBuffer, kBackdrop, 1.0f, 0);
    // The tallest (the witch, the pumpkin) are looked at smaller, so that the whole of them lies
    // well inside the far plane; the shape is the same.
    const float height = std::min(member.height, 250.0f);
    // Must come before the half extent is read, since the camera's distance is worked out from it.
    m.fitSizeY(height);
    const math::Vector3 h = m.scaledHalfExtent();
    // Half the box's diagonal is the radius of a sphere around it, so the model fits at every yaw.
    const float reach = std::sqrt(h.x * h.x + h.y * h.y + h.z * h.z);
    // The angle is 44 degrees, and tan 22 is about 0.404. A reach of 100 fills the view at 247.5
    // units, and the 15 % margin moves the camera to about 285.
    const float distance = reach / std::tan(0.7679449f / 2.0f) * 1.15f / zoom;
    const float a = yaw * 3.14159265f / 180.0f;
    // At yaw 0 the camera stands on the -z side. Raising it by a quarter of the distance makes it
    // look down at about 14 degrees.
    math::lookAtMatrix(view_, {-std::sin(a) * distance, 0.25f * distance, -std::cos(a) * distance}, {0, 0, 0},
                       {0, 1, 0});
    // buildFrustum() is handed only the device, so the view has to be set there first or culling
    // would go by the previous camera.
    d.setTransform(gfx::TransformType::View, view_);
    math::Frustum frustum;
    math::buildFrustum(d, frustum);
    if (m.animationCount() > 0) {
        m.setAnimationTime(timeMs);
    }
    drawAsTheMapDoes(m, member, height, frustum);
    return finish("cast", name);
}

// Sets the states that both kinds of picture share, then draws the model once, or six times for a
// ghost. The caller has already fitted the model to height, which can be less than member.height.
void CastFrame::drawAsTheMapDoes(model::Model& m, const CastMember& member, float height,
                                 const math::Frustum& frustum) {
    gfx::Device& d = *gl_.device;
    d.setRenderState(gfx::RenderState::ZEnable, gfx::ZBuffer::True);
    d.setRenderState(gfx::RenderState::ZWriteEnable, 1);
    d.setRenderState(gfx::RenderState::AlphaBlendEnable, 0);
    d.setRenderState(gfx::RenderState::Ambient, 0xFF7D7D7D);
    d.setRenderState(gfx::RenderState::FogEnable, 0);
    d.setRenderState(gfx::RenderState::CullMode, gfx::Cull::Ccw);
    // The second stage reads the second set of texture coordinates and multiplies its texture into
    // the result of the first.
    d.setTextureStageState(1, gfx::StageState::TexCoordIndex, 1);
    d.setTextureStageState(1, gfx::StageState::ColorOp, gfx::TextureOp::Modulate);
    d.setTextureStageState(1, gfx::StageState::ColorArg1, gfx::TextureArg::Texture);
    d.setTextureStageState(1, gfx::StageState::ColorArg2, gfx::TextureArg::Current);
    d.setRenderState(gfx::RenderState::Lighting, member.lit ? 1 : 0);
    if (!member.ghost) {
        m.drawModel(d, frustum);
    } else {
        // As the map draws a ghost: six copies, each wider and fainter, none writing depth.
        d.setTextureStageState(0, gfx::StageState::AlphaOp, gfx::TextureOp::Modulate);
        d.setTextureStageState(0, gfx::StageState::AlphaArg1, gfx::TextureArg::Texture);
        d.setTextureStageState(0, gfx::StageState::AlphaArg2, gfx::TextureArg::TFactor);
        m.blendOpaquePass = true;
        d.setRenderState(gfx::RenderState::ZWriteEnable, 0);
        for (int i = 0; i < 6; ++i) {
            // Runs 120, 100, 80, 60, 40, 20 from the innermost copy to the outermost; the factor's
            // colour stays white.
            const std::uint32_t alpha = static_cast<std::uint32_t>((5 - i) * 20 + 20);
            d.setRenderState(gfx::RenderState::TextureFactor, (alpha << 24) | 0xFFFFFFu);
            d.setRenderState(gfx::RenderState::SrcBlend, gfx::Blend::SrcAlpha);
            d.setRenderState(gfx::RenderState::DestBlend, gfx::Blend::InvSrcAlpha);
            // Each copy grows by 3.5 units at the member's true height, and in proportion when it
            // is drawn smaller. At half height the sixth adds 8.75 instead of 17.5, so the halo
            // keeps its shape.
            m.fitSizeY(height + 3.5f * static_cast<float>(i) * height / member.height);
            m.drawModel(d, frustum);
        }
        // The size goes back to the one the caller fitted, which projectedBounds() would otherwise
        // see enlarged by the last copy.
        m.fitSizeY(height);
        d.setRenderState(gfx::RenderState::ZWriteEnable, 1);
        d.setTextureStageState(0, gfx::StageState::AlphaArg2, gfx::TextureArg::Diffuse);
        m.blendOpaquePass = false;
    }
}

// Closes the scene both draw functions opened. The picture must be presented before the front
// buffer is read, or the copy would show the frame before it.
std::vector<std::uint32_t> CastFrame::finish(const std::string& folder, const std::string& name) {
    gfx::Device& d = *gl_.device;
    d.endScene();
    d.present();
    gfx::FrontBufferCopy copy;
    d.getFrontBuffer(copy);
    const std::filesystem::path dir = std::filesystem::path(GRAVEMOOR_BINARY_DIR) / folder;
    std::filesystem::create_directories(dir);
    image::writePngArgb((dir / (name + ".png")).string(), copy.width, copy.height, copy.pixels, false);
    return copy.pixels;
}

// Shows the model as seen from a given distance, against the night sky or over lit ground. The
// heading turns the model, while the camera stays in the plane x = 0.
std::vector<std::uint32_t> CastFrame::drawInScene(model::Model& m, const CastMember& member, float timeMs,
                                                  float distance, float headingDeg, bool overGround,
                                                  const std::string& folder, const std::string& name) {
    gfx::Device& d = *gl_.device;
    d.beginScene();
    scene::applySceneDeviceState(d);
    d.clear(gfx::ClearFlags::Target | gfx::ClearFlags::ZBuffer, overGround ? kLitGround : kNightSky, 1.0f, 0);
    m.fitSizeY(member.height);
    const math::Vector3 h = m.scaledHalfExtent();
    const float reach = std::sqrt(h.x * h.x + h.y * h.y + h.z * h.z);
    // The far pass: past the far plane the model comes nearer and smaller by the same factor.
    constexpr float kFarPlane = 900.0f;
    // Beyond 880 units the far side is pulled in. At distance 2000 with a reach of 100 the scale
    // is 780 / 2000 = 0.39: the camera stands at 780 and the model's reach is 39, so it looks the
    // same size and ends at 819. The reach must stay below 880 for the scale to be positive.
    const float scale = distance + reach > kFarPlane - 20.0f ? (kFarPlane - 20.0f - reach) / distance : 1.0f;
    const float height = member.height * scale;
    m.fitSizeY(height);
    const float a = headingDeg * 3.14159265f / 180.0f;
    math::Matrix turn = math::Matrix::identity();
    // At heading 0 the model faces -z, at 90 degrees -x. drawSkullFire() derives its flight
    // direction from the same convention, so the signs must change together.
    turn.m[0][0] = std::cos(a);
    turn.m[0][2] = -std::sin(a);
    turn.m[2][0] = std::sin(a);
    turn.m[2][2] = std::cos(a);
    m.setRotation(turn);
    m.setPosition(0, 0, 0);
    // Looking up at it against the sky from 8 degrees below, or down on it from 30 degrees above.
    const float pitch = (overGround ? 30.0f : -8.0f) * 3.14159265f / 180.0f;
    const float seen = distance * scale;
    math::lookAtMatrix(view_, {0, std::sin(pitch) * seen, -std::cos(pitch) * seen}, {0, 0, 0}, {0, 1, 0});
    d.setTransform(gfx::TransformType::View, view_);
    math::Frustum frustum;
    math::buildFrustum(d, frustum);
    if (m.animationCount() > 0) {
        m.setAnimationTime(timeMs);
    }
    drawAsTheMapDoes(m, member, height, frustum);
    // The trail is laid out in unscaled units and would not fit a shrunken skull. Comparing with
    // 1.0f is exact here, since the near case assigns that very constant. The fire follows the
    // model because it is blended over it.
    if (std::string(member.mesh) == "Meshes/skull.EMD" && scale == 1.0f) {
        drawSkullFire(headingDeg, overGround ? -30.0f : 8.0f);
    }
    return finish(folder, name);
}

// Replays the last four scene steps of a flight that ends at the origin, where the skull stands,
// so the flames trail behind it. The view pitch is the camera's with its sign turned: -30 when
// looking down from above.
void CastFrame::drawSkullFire(float headingDeg, float viewPitchDeg) {
    gfx::Device& d = *gl_.device;
    // The emitters and their textures are set up for the first skull picture and kept for the
    // later ones.
    if (!fireReady_) {
        fire_.createEmitters(gl_.pool);
        effects::EyeRing eyes;
        const std::vector<std::uint8_t>& archive = castArchive();
        media::ResourceView view{archive.data(), static_cast<std::uint32_t>(archive.size()), 0};
        effects::loadSceneTextures(fire_, eyes, gl_.textures, view);
        fireReady_ = true;
    }
    effects::ParticleSystem& fire = fire_.emitter(effects::Emitter::SkullFire);
    fire.update(1000.0f);  // the last picture's flames burn out
    // The model at heading h faces (-sin h, -cos h) in x and z; a flyer's yaw is the angle of its
    // direction of flight from +x towards +z.
    const float a = headingDeg * 3.14159265f / 180.0f;
    const float dirX = -std::sin(a), dirZ = -std::cos(a);
    // Heading 0 gives the direction (0, -1) and so a yaw of -90 degrees.
    const float yaw = std::atan2(dirZ, dirX) * 180.0f / 3.14159265f;
    // Scene steps of 100 ms; the skull tracks fly 5 units a step and the scene lights a round of
    // five flames every quarter step.
    constexpr float kSpeed = 5.0f, kStep = 0.05f, kRound = 0.25f;
    float timer = 0;
    // Roughly 80 updates and 16 rounds. The first round is lit 20 units behind the skull, at 5
    // units a step for 4 steps, and the last ones close to it.
    for (float t = -4.0f; t < 0.0f; t += kStep) {
        // Starting from 0, the timer drops below zero on the first pass, so a round is lit at once
        // and then about every fifth update.
        timer -= kStep;
        while (timer < 0.0f) {
            timer += kRound;
            fire_.skullFireRound({dirX * kSpeed * t, 0.0f, dirZ * kSpeed * t}, yaw);
        }
        // Updating after each lighting ages the early rounds most, so the oldest flames are those
        // farthest back.
        fire.update(kStep);
    }
    // The flames' positions are already in scene coordinates, so the skull's own placement must
    // not be applied to them.
    d.setTransform(gfx::TransformType::World, math::Matrix::identity());
    d.setRenderState(gfx::RenderState::AlphaBlendEnable, 1);
    d.setRenderState(gfx::RenderState::SrcBlend, gfx::Blend::SrcAlpha);
    // Flames add their light to what is there, so overlapping ones grow brighter; with depth
    // writing off they do not cut each other away.
    d.setRenderState(gfx::RenderState::DestBlend, gfx::Blend::One);
    d.setRenderState(gfx::RenderState::ZWriteEnable, 0);
    d.setRenderState(gfx::RenderState::Lighting, 0);
    d.setRenderState(gfx::RenderState::CullMode, gfx::Cull::Ccw);
    d.setVertexShader(render::kLitVertexFormat);
    fire.draw(90.0f, viewPitchDeg, effects::Renderer{d, gl_.pool, gl_.textures});
    // Lighting and culling stay as set here, because drawAsTheMapDoes() sets both again for the
    // next picture.
    d.setRenderState(gfx::RenderState::ZWriteEnable, 1);
    d.setRenderState(gfx::RenderState::AlphaBlendEnable, 0);
}

// Gives the pixel rectangle around the model's projected box. It uses the camera of the last
// picture and the model's present placement, so call it after drawing and before changing either.
// The result is not cut to the picture's edges.
ScreenRect CastFrame::projectedBounds(const model::Model& m) const {
    math::Matrix wv, wvp;
    math::multiply(wv, m.world(), view_);
    math::multiply(wvp, wv, render::sceneProjection());
    // Starts inside out, so that the first corner sets all four sides.
    ScreenRect r{1e9f, 1e9f, -1e9f, -1e9f};
    for (int i = 0; i < 8; ++i) {
        // The three low bits of i choose between max and min for x, y and z: i = 5 takes max x,
        // min y and max z.
        const math::Vector3 c{(i & 1) ? m.boundsMax().x : m.boundsMin().x,
                              (i & 2) ? m.boundsMax().y : m.boundsMin().y,
                              (i & 4) ? m.boundsMax().z : m.boundsMin().z};
        const math::Vector3 p = math::transformCoord(c, wvp);
        // Maps -1..1 to pixels and turns y over, as rows count downwards: y = 1 is row 0 and y =
        // -1 is kHeight.
        const float x = (p.x * 0.5f + 0.5f) * kWidth, y = (0.5f - p.y * 0.5f) * kHeight;
        r = {std::min(r.x0, x), std::min(r.y0, y), std::max(r.x1, x), std::max(r.y1, y)};
    }
    return r;
}

// Compares the three low bytes one by one and ignores the top one, alpha. A channel may be off by
// 2: 0x102030 and 0x122030 count as equal, 0x102030 and 0x132030 do not.
bool differs(std::uint32_t a, std::uint32_t b) {
    for (int shift = 0; shift < 24; shift += 8) {
        // Both bytes become signed before the subtraction, as an unsigned difference would wrap
        // round to a huge value.
        if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) > 2) {
            return true;
        }
    }
    return false;
}

}  // namespace cast_test
