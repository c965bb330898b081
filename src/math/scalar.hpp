#pragma once

namespace math {

// Degrees to radians, in single precision, with the factor the system stores.
constexpr float kDegreesToRadians = 0.017453292f;

constexpr float toRadians(float degrees) {
    return degrees * kDegreesToRadians;
}

// Single-precision wrappers: the system's angles and results are floats.
float fsin(float x);
float fcos(float x);
float fatan(float x);
float fpow(float x, float y);
float fsqrt(float x);

}  // namespace math
