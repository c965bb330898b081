/*
 * Computes sums, products and lengths of three-float vectors, returning new values and leaving the
 * arguments unchanged.
 */
#include "math/vector.hpp"

#include "math/scalar.hpp"

namespace math {

Vector3 set(float x, float y, float z) {
    return Vector3{x, y, z};
}
Vector3 add(const Vector3& a, const Vector3& b) {
    return Vector3{a.x + b.x, a.y + b.y, a.z + b.z};
}
Vector3 subtract(const Vector3& a, const Vector3& b) {
    return Vector3{a.x - b.x, a.y - b.y, a.z - b.z};
}
Vector3 scale(const Vector3& a, float s) {
    return Vector3{a.x * s, a.y * s, a.z * s};
}
float dot(const Vector3& a, const Vector3& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
float lengthSquared(const Vector3& a) {
    return dot(a, a);
}
float length(const Vector3& a) {
    return fsqrt(lengthSquared(a));
}

// The order of the arguments matters: (1, 0, 0) x (0, 1, 0) gives (0, 0, 1), and swapping them
// negates it.
Vector3 cross(const Vector3& a, const Vector3& b) {
    return Vector3{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

float sign(float x) {
    if (x > 0.0f) {
        return 1.0f;
    }
    // Negative zero compares equal here and also gives 0.
    if (x == 0.0f) {
        return 0.0f;
    }
    return -1.0f;
}

}  // namespace math
