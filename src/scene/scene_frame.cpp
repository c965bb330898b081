/*
 * Advances the scene by one frame and leaves the device's view, the frustum and the sound listener
 * ready for it. frameMove turns milliseconds into steps of 100 ms and hands them to the scene's
 * parts, then places the camera from what they left. Explosions feed the camera shake through
 * shakeAmount and shakeDirection, which later frames let fade.
 */
#include "math/scalar.hpp"
#include "math/view_matrices.hpp"
#include "scene/camera_shake.hpp"
#include "scene/night_scene.hpp"
#include "world/world_layout.hpp"

namespace scene {

namespace {

// In steps of 100 ms: 135 of them are 13.5 seconds.
constexpr float kExplosionInterval = 135.0f;
constexpr float kExplosionShake = 850.0f;

void boxCorners(const world::Box& box, math::Vector3 (&out)[8]) {
    // Bits 0, 1 and 2 of i pick max over min for x, y and z: i = 5 gives max x, min y, max z.
    for (int i = 0; i < 8; ++i) {
        out[i] = math::Vector3{(i & 1) ? box.max.x : box.min.x, (i & 2) ? box.max.y : box.min.y,
                               (i & 4) ? box.max.z : box.min.z};
    }
}

}  // namespace

void NightScene::explosionCheck(float step) {
    explosionTimer -= step;
    while (explosionTimer < 0.0f) {
        // Adding the interval keeps the overshoot: a timer at -3 goes on at 132.
        explosionTimer += kExplosionInterval;
        shakeDirection = context_.frand() * 360.0f;
        math::Vector3 corners[8];
        boxCorners(world::kExplosionBox, corners);
        // The frustum is still the previous frame's, as frameMove builds the new one later. An
        // unseen blast is dropped, its interval already spent.
        if (!math::boxInFrustum(corners, frustum)) {
            continue;
        }
        sound_->explosion();
        shakeAmount = kExplosionShake;
        effects.sparkBurst();
        ++explosions;
    }
}

void NightScene::shakeCamera(float step) {
    shakeAmount = decayShake(shakeAmount, step);
    const ShakeOffsets shake = shakeOffsets(shakeAmount, shakeDirection);
    shakeYaw_ = shake.yaw;
    shakePitch_ = shake.pitch;
}

void NightScene::setView(gfx::Device& device) {
    const float y = math::toRadians(camera().yaw + shakeYaw_);
    const float p = math::toRadians(camera().pitch + shakePitch_);
    const math::Vector3 ahead{math::fcos(p) * math::fcos(y), math::fsin(p), math::fcos(p) * math::fsin(y)};
    math::Matrix view;
    math::lookAtMatrix(view, camera().eye, math::add(camera().eye, ahead), math::Vector3{0, 1, 0});
    device.setTransform(gfx::TransformType::View, view);
    // Kept without the shake, for the effects' draws.
    viewYaw_ = camera().yaw;
    viewPitch_ = camera().pitch;
}

void NightScene::soundFollowsCamera() {
    sound_->listener(camera().eye, camera().yaw, camera().pitch);
    if (const MapObject* bat = map.object(world::kBatSoundObject)) {
        sound_->batPosition(bat->follow.eye);
    }
}

void NightScene::frameMove(gfx::Device& device, float elapsedMs) {
    device_ = &device;
    sound_->frameCues(elapsedMs);
    crow.update(elapsedMs);
    pumpkin.update(elapsedMs);
    const float step = elapsedMs * 0.01f;
    sky.update(step);
    eyes.update(step);
    shakeCamera(step);
    explosionCheck(step);
    spawns.update(step);
    effects.update(step);
    transition.update(step);
    map.update(step);
    shots.frameStep(step);
    // The view goes to the device first because the frustum is built from the device.
    setView(device);
    math::buildFrustum(device, frustum);
    soundFollowsCamera();
}

}  // namespace scene
