#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "math/bezier.hpp"
#include "math/frustum.hpp"
#include "math/matrix.hpp"
#include "math/quaternion.hpp"
#include "math/view_matrices.hpp"

namespace {

using math::Matrix;
using math::Vector3;

void expectNear(const Vector3& a, const Vector3& b, float tolerance = 1e-5f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

Matrix sample(float base) {
    Matrix m;
    for (int i = 0; i < 16; ++i) {
        m.m[i / 4][i % 4] = base + static_cast<float>(i * i % 7) - 0.5f * static_cast<float>(i);
    }
    return m;
}

// The rows of a view matrix's upper 3 x 3 are orthonormal, and the eye maps to the origin.
void expectValidView(const Matrix& v, const Vector3& eye) {
    for (int a = 0; a < 3; ++a) {
        for (int b = 0; b < 3; ++b) {
            const float d = v.m[0][a] * v.m[0][b] + v.m[1][a] * v.m[1][b] + v.m[2][a] * v.m[2][b];
            EXPECT_NEAR(d, a == b ? 1.0f : 0.0f, 1e-5f);
        }
    }
    expectNear(math::transformCoord(eye, v), Vector3{0, 0, 0}, 1e-4f);
}

TEST(Matrix, MultiplyIntoAnInputGivesTheSameProduct) {
    const Matrix a = sample(1.0f);
    const Matrix b = sample(-2.0f);
    Matrix separate;
    math::multiply(separate, a, b);
    Matrix left = a;
    math::multiply(left, left, b);
    Matrix right = b;
    math::multiply(right, a, right);
    EXPECT_EQ(left, separate);
    EXPECT_EQ(right, separate);
    // Row vector times matrix: the translation in the fourth row moves a point.
    Matrix t = math::identity();
    t.m[3][0] = 5.0f;
    expectNear(math::transformCoord(Vector3{1, 2, 3}, t), Vector3{6, 2, 3});
    expectNear(math::transformNormal(Vector3{1, 2, 3}, t), Vector3{1, 2, 3});
}

TEST(Matrix, InverseUndoesTheMatrixAndRefusesSingularOnes) {
    Matrix view;
    ASSERT_EQ(math::lookAtMatrix(view, Vector3{10, -3, 7}, Vector3{0, 1, 2}, Vector3{0, 1, 0}), gfx::kOk);
    view.m[0][0] *= 2.0f;  // not merely a rotation
    Matrix inv;
    ASSERT_TRUE(math::inverse(inv, view));
    Matrix product;
    math::multiply(product, view, inv);
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            EXPECT_NEAR(product.m[i][j], i == j ? 1.0f : 0.0f, 1e-5f);
        }
    }
    Matrix singular = math::identity();
    singular.m[2][2] = 0.0f;
    Matrix untouched = sample(3.0f);
    const Matrix before = untouched;
    EXPECT_FALSE(math::inverse(untouched, singular));
    EXPECT_EQ(untouched, before);
}

TEST(LookAt, BuildsALeftHandedViewAndFallsBackForBadUpVectors) {
    Matrix v;
    ASSERT_EQ(math::lookAtMatrix(v, Vector3{0, 0, -1}, Vector3{0, 0, 0}, Vector3{0, 1, 0}), gfx::kOk);
    // Looking down +z from z = -1: the target lies straight ahead at depth 1, +x stays to the right.
    expectNear(math::transformCoord(Vector3{0, 0, 0}, v), Vector3{0, 0, 1});
    expectNear(math::transformCoord(Vector3{1, 0, -1}, v), Vector3{1, 0, 0});

    // Up parallel to the view direction: (0, 1, 0) takes its place.
    const Vector3 eye{3, 2, 1};
    ASSERT_EQ(math::lookAtMatrix(v, eye, Vector3{3, 2, 9}, Vector3{0, 0, 5}), gfx::kOk);
    expectValidView(v, eye);
    EXPECT_NEAR(v.m[1][1], 1.0f, 1e-6f);  // the up row is world y

    // Looking straight down: (0, 1, 0) is parallel too, so (0, 0, 1) is used.
    ASSERT_EQ(math::lookAtMatrix(v, eye, Vector3{3, -5, 1}, Vector3{0, 1, 0}), gfx::kOk);
    expectValidView(v, eye);
    EXPECT_NEAR(v.m[2][1], 1.0f, 1e-6f);

    Matrix failed = sample(1.0f);
    EXPECT_EQ(math::lookAtMatrix(failed, eye, eye, Vector3{0, 1, 0}), gfx::kInvalidArgument);
    EXPECT_EQ(failed, math::identity());
}

TEST(Billboard, TurnsTheUnitQuadToFaceTheCamera) {
    Matrix b;
    // A camera with yaw 0 and pitch 0 looks along +x: the quad must lie in the y-z plane.
    math::billboardMatrix(b, 0.0f, 0.0f, 2.0f, 3.0f);
    expectNear(math::transformCoord(Vector3{1, 0, 0}, b), Vector3{0, 0, -2});
    expectNear(math::transformCoord(Vector3{0, 1, 0}, b), Vector3{0, 3, 0});
    expectNear(math::transformCoord(Vector3{0, 0, 1}, b), Vector3{0, 0, 0});  // z is flattened
    // Pitched up by 90 degrees the camera looks along +y: the quad's y axis tips toward -x.
    math::billboardMatrix(b, 0.0f, 90.0f, 1.0f, 1.0f);
    expectNear(math::transformCoord(Vector3{0, 1, 0}, b), Vector3{-1, 0, 0});
}

TEST(Bezier, EndsExactlyOnTheOuterControlPoints) {
    const Vector3 p0{1.5f, -2.25f, 3.1f}, p1{7, 8, 9}, p2{-4, 5, -6}, p3{0.3f, 0.7f, -11.9f};
    Vector3 out;
    math::bezierPoint(out, 1.0f, p0, p1, p2, p3);
    EXPECT_EQ(out.x, p0.x);
    EXPECT_EQ(out.y, p0.y);
    EXPECT_EQ(out.z, p0.z);
    math::bezierPoint(out, 0.0f, p0, p1, p2, p3);
    EXPECT_EQ(out.x, p3.x);
    EXPECT_EQ(out.y, p3.y);
    EXPECT_EQ(out.z, p3.z);
    math::bezierPoint(out, 0.5f, p0, p1, p2, p3);
    expectNear(out, Vector3{(p0.x + 3 * p1.x + 3 * p2.x + p3.x) / 8, (p0.y + 3 * p1.y + 3 * p2.y + p3.y) / 8,
                            (p0.z + 3 * p1.z + 3 * p2.z + p3.z) / 8});
}

TEST(Frustum, RejectsOnlyBoxesWhollyOutsideOnePlane) {
    // A perspective like the scene's: near 0.05, far 900, looking down +z from the origin.
    Matrix projection;
    projection.m[0][0] = 1.0f;
    projection.m[1][1] = 1.0f;
    projection.m[2][2] = 900.0f / (900.0f - 0.05f);
    projection.m[2][3] = 1.0f;
    projection.m[3][2] = -0.05f * 900.0f / (900.0f - 0.05f);
    math::Frustum f;
    math::frustumFromMatrix(projection, f);

    auto box = [](Vector3 lo, Vector3 hi) {
        std::array<Vector3, 8> p;
        for (int i = 0; i < 8; ++i) {
            p[i] = Vector3{i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z};
        }
        return p;
    };
    auto test = [&f](const std::array<Vector3, 8>& p) {
        const Vector3 points[8] = {p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7]};
        return math::boxInFrustum(points, f);
    };
    const Vector3 inside{0, 0, 10};
    EXPECT_TRUE(test({inside, inside, inside, inside, inside, inside, inside, inside}));
    EXPECT_FALSE(test(box({-1, -1, -20}, {1, 1, -10})));     // behind the camera
    EXPECT_FALSE(test(box({-1, -1, 950}, {1, 1, 990})));     // past the far plane
    EXPECT_FALSE(test(box({50, -1, 10}, {60, 1, 20})));      // off to the right
    EXPECT_TRUE(test(box({-100, -100, 5}, {100, 100, 6})));  // larger than the view, straddling all sides
}

TEST(Quaternion, SlerpRunsBetweenTheKeysAndMatchesTheRotationMatrix) {
    const math::Quaternion a{0, 0, 0, 1};
    const float h = std::sqrt(0.5f);
    const math::Quaternion b{0, 0, h, h};  // 90 degrees about z
    const math::Quaternion q0 = math::quaternionSlerp(a, b, 0.0f);
    EXPECT_NEAR(q0.w, 1.0f, 1e-6f);
    const math::Quaternion q1 = math::quaternionSlerp(a, b, 1.0f);
    EXPECT_NEAR(q1.z, h, 1e-6f);
    EXPECT_NEAR(q1.w, h, 1e-6f);
    const math::Quaternion mid = math::quaternionSlerp(a, b, 0.5f);
    Matrix r;
    math::matrixRotationQuaternion(r, mid);
    // 45 degrees about z: x turns toward +y in the row-vector convention.
    expectNear(math::transformNormal(Vector3{1, 0, 0}, r), Vector3{h, h, 0});
    // The opposite sign of the same rotation interpolates the short way as well.
    const math::Quaternion negB{0, 0, -h, -h};
    const math::Quaternion midNeg = math::quaternionSlerp(a, negB, 0.5f);
    math::matrixRotationQuaternion(r, midNeg);
    expectNear(math::transformNormal(Vector3{1, 0, 0}, r), Vector3{h, h, 0});
}

}  // namespace
