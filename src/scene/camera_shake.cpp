/*
 * Works out a camera wobble from one number that serves as both phase and strength, and lowers
 * that number as scene steps pass.
 */
#include "scene/camera_shake.hpp"

#include "math/scalar.hpp"

namespace scene {

namespace {

constexpr float kDecayPerStep = 130.0f;
constexpr float kAmplitude = 0.35f;

}  // namespace

float decayShake(float amount, float step) {
    const float left = amount - step * kDecayPerStep;
    return left < 0.0f ? 0.0f : left;
}

ShakeOffsets shakeOffsets(float amount, float direction) {
    // At amount 180 and direction 0, turns is 0.5, so yaw is about -0.175 and pitch about 0.
    const float turns = amount / 360.0f;
    const float a = math::fcos(math::toRadians(amount)) * turns * kAmplitude;
    const float b = math::fsin(math::toRadians(amount)) * turns * kAmplitude;
    const float cd = math::fcos(math::toRadians(direction));
    const float sd = math::fsin(math::toRadians(direction));
    return {a * cd + b * sd, a * sd - b * cd};
}

}  // namespace scene
