#pragma once

namespace scene {

// Offsets added to the view's yaw and pitch, in degrees.
struct ShakeOffsets {
    float yaw = 0.0f;
    float pitch = 0.0f;
};

// The wobble of a shake of `amount` (degrees of a spinning phase) in the direction `direction`
// (degrees): it spins with the amount and shrinks with it, and is exactly 0 at amount 0.
ShakeOffsets shakeOffsets(float amount, float direction);

// The amount after `step` scene units of decay, never below 0.
float decayShake(float amount, float step);

}  // namespace scene
