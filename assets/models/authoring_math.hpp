#pragma once

#include <cmath>

// Value types and operators for authoring geometry and rigs. The runtime's math helpers are plain
// functions over D3D-style records; modelling code reads far better with operators, quaternions
// built from axes and rigid transforms, so the toolkit keeps this small set of its own.
namespace assets::models {

constexpr float kPi = 3.14159265358979f;
constexpr float radians(float degrees) {
    return degrees * (kPi / 180.0f);
}

struct Vec2 {
    float x = 0, y = 0;
};
constexpr Vec2 operator+(Vec2 a, Vec2 b) {
    return {a.x + b.x, a.y + b.y};
}
constexpr Vec2 operator-(Vec2 a, Vec2 b) {
    return {a.x - b.x, a.y - b.y};
}
constexpr Vec2 operator*(Vec2 a, float s) {
    return {a.x * s, a.y * s};
}
constexpr bool operator==(Vec2 a, Vec2 b) {
    return a.x == b.x && a.y == b.y;
}

struct Vec3 {
    float x = 0, y = 0, z = 0;
    constexpr Vec3& operator+=(Vec3 b) {
        x += b.x;
        y += b.y;
        z += b.z;
        return *this;
    }
};
constexpr Vec3 operator+(Vec3 a, Vec3 b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
constexpr Vec3 operator-(Vec3 a, Vec3 b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
constexpr Vec3 operator-(Vec3 a) {
    return {-a.x, -a.y, -a.z};
}
constexpr Vec3 operator*(Vec3 a, float s) {
    return {a.x * s, a.y * s, a.z * s};
}
constexpr Vec3 operator*(float s, Vec3 a) {
    return a * s;
}
constexpr Vec3 operator/(Vec3 a, float s) {
    return {a.x / s, a.y / s, a.z / s};
}
constexpr bool operator==(Vec3 a, Vec3 b) {
    return a.x == b.x && a.y == b.y && a.z == b.z;
}
// Component-wise product, for scaling by a vector.
constexpr Vec3 mul(Vec3 a, Vec3 b) {
    return {a.x * b.x, a.y * b.y, a.z * b.z};
}
constexpr float dot(Vec3 a, Vec3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
constexpr Vec3 cross(Vec3 a, Vec3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline float length(Vec3 a) {
    return std::sqrt(dot(a, a));
}
inline Vec3 normalize(Vec3 a) {
    const float l = length(a);
    return l > 1e-20f ? a / l : Vec3{0, 0, 0};
}
constexpr Vec3 lerp(Vec3 a, Vec3 b, float t) {
    return a + (b - a) * t;
}

// Unit quaternion (x, y, z, w) in the row-vector convention of the runtime: rotating v by q and
// then by r is rotate(q * r, v), so products read left to right like the matrices do.
struct Quat {
    float x = 0, y = 0, z = 0, w = 1;
};
// q * r applies q first, then r.
constexpr Quat operator*(Quat q, Quat r) {
    // Hamilton product r ⊗ q: the rotation that applies q, then r.
    return {r.w * q.x + r.x * q.w + r.y * q.z - r.z * q.y, r.w * q.y - r.x * q.z + r.y * q.w + r.z * q.x,
            r.w * q.z + r.x * q.y - r.y * q.x + r.z * q.w, r.w * q.w - r.x * q.x - r.y * q.y - r.z * q.z};
}
constexpr Quat conjugate(Quat q) {
    return {-q.x, -q.y, -q.z, q.w};
}
inline Quat normalize(Quat q) {
    const float l = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    return l > 1e-20f ? Quat{q.x / l, q.y / l, q.z / l, q.w / l} : Quat{};
}
// Rotation by `degrees` about `axis`; a positive angle turns y towards z about x, z towards x
// about y and x towards y about z. Out of line on purpose: inlined with constant angles, one
// compiler folds the sine to the correctly rounded value while another calls the C library,
// whose last bit may differ, and the poses (and the files) would depend on the compiler.
Quat axisAngle(Vec3 axis, float degrees);
constexpr Vec3 rotate(Quat q, Vec3 v) {
    // v + 2w (u x v) + 2 u x (u x v), u the vector part.
    const Vec3 u{q.x, q.y, q.z};
    const Vec3 t = cross(u, v) * 2.0f;
    return v + t * q.w + cross(u, t);
}
// Intrinsic Euler angles in degrees: pitch about x, then yaw about y, then roll about z.
inline Quat euler(float pitchX, float yawY, float rollZ) {
    return axisAngle({1, 0, 0}, pitchX) * axisAngle({0, 1, 0}, yawY) * axisAngle({0, 0, 1}, rollZ);
}
inline Quat slerp(Quat a, Quat b, float t) {
    float d = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    if (d < 0) {
        b = {-b.x, -b.y, -b.z, -b.w};
        d = -d;
    }
    float wa = 1 - t, wb = t;
    if (d < 0.9995f) {
        const float theta = std::acos(d);
        const float s = std::sin(theta);
        wa = std::sin((1 - t) * theta) / s;
        wb = std::sin(t * theta) / s;
    }
    return normalize(
        Quat{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb});
}

// Rotation followed by translation: p' = rotate(rotation, p) + translation.
struct Rigid {
    Quat rotation;
    Vec3 translation;
};
constexpr Vec3 apply(const Rigid& t, Vec3 p) {
    return rotate(t.rotation, p) + t.translation;
}
// a * b applies a first, then b.
constexpr Rigid operator*(const Rigid& a, const Rigid& b) {
    return {a.rotation * b.rotation, rotate(b.rotation, a.translation) + b.translation};
}
constexpr Rigid inverse(const Rigid& t) {
    const Quat inv = conjugate(t.rotation);
    return {inv, -rotate(inv, t.translation)};
}

}  // namespace assets::models
