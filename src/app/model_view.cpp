/*
 * Draws a single model from the scene archive for checking, seen either from a camera circling it
 * or from a fixed point of the world. The developer switches become a request, loading fills the
 * model and, for the world view, the sky from it, and each frame then sets the camera and draw
 * states before drawing. The stored request is shared by all these steps, so the switches must be
 * read before the load that takes no request, and loading must come before drawing.
 */
#include "app/model_view.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "math/frustum.hpp"
#include "math/scalar.hpp"
#include "math/view_matrices.hpp"
#include "media/media_archive.hpp"
#include "render/buffer_pool.hpp"
#include "render/texture_manager.hpp"
#include "scene/scene_device_state.hpp"
#include "world/world_layout.hpp"

namespace app {
namespace {

bool inArchive(const media::ResourceView& archive, const std::string& path) {
    const std::vector<media::ArchiveEntryInfo> entries = media::listEntries(archive);
    return std::any_of(entries.begin(), entries.end(), [&](const media::ArchiveEntryInfo& entry) {
        return media::entryNameMatches(entry.name, path);
    });
}

// Only a result of exactly 1 counts as success. The separate size is dropped, since callers hand
// on the byte vector itself.
bool extract(const std::string& path, media::ResourceView& archive, std::vector<std::uint8_t>& bytes) {
    std::uint32_t size = 0;
    return media::mediaArchive().extract(bytes, size, path, archive, nullptr) == 1;
}

// The placement table holds bare file names, so the folder is put in front here: "moon.EMD" is
// matched as "Meshes/moon.EMD".
bool sameName(const std::string& path, std::string_view name) {
    return media::entryNameMatches(path, "Meshes/" + std::string(name));
}

}  // namespace

bool mapPlacement(const std::string& meshPath, ModelViewRequest& request) {
    namespace w = ::world;
    struct Placed {
        std::string_view mesh;
        w::Point centre;
        float height;
    };
    // The plain objects of the map, with the slot's alpha reference of 50.
    const Placed placed[] = {{"env.EMD", w::kEnvironmentCentre, w::kEnvironmentHeight},
                             {"moon.EMD", w::kMoonCentre, w::kMoonHeight}};
    // The request is changed only on a match. Another mesh keeps the defaults: height 100, alpha
    // reference 150 and its centre at the origin.
    for (const Placed& p : placed) {
        if (sameName(meshPath, p.mesh)) {
            request.position = {p.centre.x, p.centre.y, p.centre.z};
            request.height = p.height;
            request.alphaReference = 50;
            return true;
        }
    }
    return false;
}

void ModelView::configure(const DeveloperSwitches& switches) {
    active_ = switches.showsModel();
    yawDegrees_ = switches.yawDegrees;
    // Starting from a fresh request keeps nothing of an earlier configure, such as a world view or
    // a placement.
    request_ = ModelViewRequest{};
    request_.meshPath = switches.showModel;
    request_.motionPath = switches.motion;
    if (switches.worldView) {
        request_.worldView = true;
        request_.eye = {switches.eye[0], switches.eye[1], switches.eye[2]};
        request_.lookAt = {switches.lookAt[0], switches.lookAt[1], switches.lookAt[2]};
        request_.backdrop = 0xFF0A0F1E;
        // The result is ignored on purpose: a mesh the map does not place is still shown, with the
        // request's default height and position. The mesh path must already be set, as the lookup
        // goes by it.
        mapPlacement(request_.meshPath, request_);
    }
}

bool ModelView::load(std::string& error) {
    media::ResourceView archive;
    media::openMediaResource(archive, media::resource_id::kSceneArchive);
    // Telling a mistyped path from a broken file saves a look into the archive listing.
    for (const std::string* path : {&request_.meshPath, &request_.motionPath}) {
        // An empty motion path means the rest pose and is not looked up; an empty mesh path is
        // skipped here too and left to the load below.
        if (!path->empty() && !inArchive(archive, *path)) {
            error = *path + " is not in the scene archive";
            return false;
        }
    }
    if (!load(request_, render::bufferPool(), render::textureManager(), archive)) {
        error = request_.motionPath.empty()
                    ? request_.meshPath + " does not load as a model"
                    : request_.meshPath + " with the motion " + request_.motionPath + " does not load";
        return false;
    }
    return true;
}

bool ModelView::load(const ModelViewRequest& request, render::BufferPool& pool,
                     render::TextureManager& textures, media::ResourceView& archive) {
    // The other load passes request_ itself, so this can be a self-assignment, which leaves the
    // strings and plain values as they are.
    request_ = request;
    std::vector<std::uint8_t> bytes;
    if (!extract(request.meshPath, archive, bytes) ||
        model_.loadModel(request.meshPath, bytes, pool) != gfx::kOk) {
        return false;
    }
    model_.loadModelTextures(textures, archive);
    // The motion goes onto the mesh loaded above, and the byte buffer is used again for it. A
    // named motion that fails makes the whole load fail instead of falling back to the rest pose.
    if (!request.motionPath.empty()) {
        if (!extract(request.motionPath, archive, bytes) ||
            model_.loadAnimation(request.motionPath, bytes) != gfx::kOk) {
            return false;
        }
        model_.selectAnimation(0);
    }
    if (request.worldView && request.sky) {
        scene::SceneContext context;
        context.pool = &pool;
        context.textures = &textures;
        context.archive = archive;
        sky_.create(pool);
        sky_.setSetCount(1);
        // Slots 0 and 1 get the sky picture, all later ones the background. The paths must be set
        // before loadTextures reads them.
        for (int slot = 0; slot < scene::SkyBox::kFaces; ++slot) {
            sky_.setFacePath(slot, slot < 2 ? "Texture/SkyBox/Sky.jpg" : "Texture/SkyBox/Background03.jpg");
        }
        sky_.loadTextures(context);
        // Set only once the sky is loaded: drawScene takes non-null pointers as the sign that
        // there is a sky to draw. Both objects must outlive the drawing.
        pool_ = &pool;
        textures_ = &textures;
    }
    model_.alphaReference = request.alphaReference;
    model_.fitSizeY(request.height);
    model_.setPosition(request.position.x, request.position.y, request.position.z);
    return true;
}

void ModelView::drawFrame(gfx::Device& device, std::uint32_t timeMs) {
    device.beginScene();
    drawScene(device, static_cast<float>(timeMs), yawDegrees_);
    device.endScene();
    device.present();
}

// A camera on a circle round the model, slightly above its centre, far enough that the whole of
// its bounds fits the 44-degree vertical view.
void ModelView::placeCamera(gfx::Device& device, float yawDegrees) {
    // In the world view the eye and target come straight from the request; yaw and zoom have no
    // effect.
    if (request_.worldView) {
        math::lookAtMatrix(view_, request_.eye, request_.lookAt, {0, 1, 0});
        device.setTransform(gfx::TransformType::View, view_);
        return;
    }
    const math::Vector3 h = model_.scaledHalfExtent();
    // Half the diagonal of the bounds, the radius of a sphere round them, so the distance suits
    // every yaw.
    const float reach = std::sqrt(h.x * h.x + h.y * h.y + h.z * h.z);
    // 0.7679449 is 44 degrees in radians. With a reach of 100 and zoom 1 this gives 100 / 0.404 *
    // 1.15, about 285; zoom 2 halves it. The floor of 0.01 keeps a zero or negative zoom from
    // dividing by zero or turning the camera round.
    const float distance = reach / std::tan(0.7679449f / 2.0f) * 1.15f / std::max(request_.zoom, 0.01f);
    const float yaw = math::toRadians(yawDegrees);
    // At distance 285, yaw 0 puts the eye at (0, 71, -285) and yaw 90 at (-285, 71, 0). It looks
    // at the origin, where the model sits unless the request moves it.
    const math::Vector3 eye{-std::sin(yaw) * distance, 0.25f * distance, -std::cos(yaw) * distance};
    math::lookAtMatrix(view_, eye, {0, 0, 0}, {0, 1, 0});
    device.setTransform(gfx::TransformType::View, view_);
}

void ModelView::drawScene(gfx::Device& device, float timeMs, float yawDegrees) {
    scene::applySceneDeviceState(device);
    device.clear(gfx::ClearFlags::Target | gfx::ClearFlags::ZBuffer, request_.backdrop, 1.0f, 0);
    // The camera comes before the frustum, which is built from the device's transforms and would
    // otherwise belong to the previous view.
    placeCamera(device, yawDegrees);
    math::Frustum frustum;
    math::buildFrustum(device, frustum);
    if (request_.worldView && pool_ != nullptr && textures_ != nullptr) {
        device.setRenderState(gfx::RenderState::AlphaBlendEnable, 0);
        // The sky is drawn first and without the depth test, so the model drawn after it covers it
        // whatever the sky's own depth.
        device.setRenderState(gfx::RenderState::ZEnable, gfx::ZBuffer::False);
        device.setRenderState(gfx::RenderState::Lighting, 0);
        sky_.draw(device, *pool_, *textures_, 0);
    }

    // Depth is switched on again after the sky, and every state the model relies on is set here,
    // whether or not a sky was drawn.
    device.setRenderState(gfx::RenderState::ZEnable, gfx::ZBuffer::True);
    device.setRenderState(gfx::RenderState::ZWriteEnable, 1);
    device.setRenderState(gfx::RenderState::AlphaBlendEnable, 0);
    device.setRenderState(gfx::RenderState::Ambient, 0xFF7D7D7D);
    device.setRenderState(gfx::RenderState::FogEnable, 0);
    device.setRenderState(gfx::RenderState::CullMode, gfx::Cull::Ccw);
    device.setTextureStageState(1, gfx::StageState::TexCoordIndex, 1);
    device.setTextureStageState(1, gfx::StageState::ColorOp, gfx::TextureOp::Modulate);
    device.setTextureStageState(1, gfx::StageState::ColorArg1, gfx::TextureArg::Texture);
    device.setTextureStageState(1, gfx::StageState::ColorArg2, gfx::TextureArg::Current);
    // The map draws its plain objects unlit: their light maps carry all the light.
    device.setRenderState(gfx::RenderState::Lighting, request_.worldView ? 0 : 1);

    // Without a motion there is no time to set and the model stays in its rest pose.
    if (model_.animationCount() > 0) {
        model_.setAnimationTime(timeMs);
    }
    model_.drawModel(device, frustum);
}

}  // namespace app
