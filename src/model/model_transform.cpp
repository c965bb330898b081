/*
 * Builds the matrix that places a mesh in the world. The bounding box is centred and scaled into
 * normalisation_, combined with rotation_ and shifted by position_ to give world_. Each setter
 * stores its input and rebuilds what depends on it: setScale both matrices, the rotation and
 * position setters just world_.
 */
#include <cmath>

#include "math/scalar.hpp"
#include "model/model.hpp"

namespace model {

void Model::rebuildNormalisation() {
    const math::Vector3 c{(boundsMax_.x + boundsMin_.x) / 2, (boundsMax_.y + boundsMin_.y) / 2,
                          (boundsMax_.z + boundsMin_.z) / 2};
    const math::Vector3 h{(boundsMax_.x - boundsMin_.x) / 2, (boundsMax_.y - boundsMin_.y) / 2,
                          (boundsMax_.z - boundsMin_.z) / 2};
    normalisation_ = math::Matrix{};
    // Scales about the box centre: with y bounds 2 to 6 and scale 10 the centre is 4 and the
    // offset -40, so y 6 lands on 20 and y 2 on -20, which matches the scaled half extent of 2 *
    // 10.
    normalisation_.m[0][0] = scale_.x;
    normalisation_.m[1][1] = scale_.y;
    normalisation_.m[2][2] = scale_.z;
    normalisation_.m[3][3] = 1;
    normalisation_.m[3][0] = -c.x * scale_.x;
    normalisation_.m[3][1] = -c.y * scale_.y;
    normalisation_.m[3][2] = -c.z * scale_.z;
    scaledHalfExtent_ = {h.x * scale_.x, h.y * scale_.y, h.z * scale_.z};
    negativeHalfExtent_ = {-scaledHalfExtent_.x, -scaledHalfExtent_.y, -scaledHalfExtent_.z};
}

void Model::rebuildWorld() {
    math::multiply(world_, normalisation_, rotation_);
    // Added after the product, so the position is neither scaled nor rotated.
    world_.m[3][0] += position_.x;
    world_.m[3][1] += position_.y;
    world_.m[3][2] += position_.z;
}

void Model::setScale(float sx, float sy, float sz) {
    scale_ = {sx, sy, sz};
    rebuildNormalisation();
    rebuildWorld();
}

float Model::fitSizeY(float size) {
    const float height = boundsMax_.y - boundsMin_.y;
    // A mesh without height (or none at all) cannot be fitted; an infinite scale would only make
    // its world matrix useless.
    if (!(height > 0)) {
        return scale_.y;
    }
    // One factor for all axes keeps the proportions: height 4 fitted to 100 gives 25.
    const float s = size / height;
    setScale(s, s, s);
    return s;
}

void Model::setRotation(math::Matrix rotation) {
    // A translation left in the rotation would move the model off position_.
    rotation.m[3][0] = rotation.m[3][1] = rotation.m[3][2] = 0;
    rotation_ = rotation;
    rebuildWorld();
}

void Model::setAngles(float ax, float ay, float az) {
    angles_ = {ax, ay, az};
    const float a = math::toRadians(ax), b = math::toRadians(ay), c = math::toRadians(az);
    math::Matrix x = math::Matrix::identity(), y = math::Matrix::identity(), z = math::Matrix::identity();
    x.m[1][1] = math::fcos(a);
    x.m[1][2] = -math::fsin(a);
    x.m[2][1] = math::fsin(a);
    x.m[2][2] = math::fcos(a);
    y.m[0][0] = math::fcos(b);
    y.m[0][2] = math::fsin(b);
    y.m[2][0] = -math::fsin(b);
    y.m[2][2] = math::fcos(b);
    z.m[0][0] = math::fcos(c);
    z.m[0][1] = -math::fsin(c);
    z.m[1][0] = math::fsin(c);
    z.m[1][1] = math::fcos(c);
    // rotationOrder picks the row: 3 multiplies y, z, x. From 6 upwards rotation_ keeps its old
    // value.
    const math::Matrix* order[6][3] = {{&x, &y, &z}, {&x, &z, &y}, {&y, &x, &z},
                                       {&y, &z, &x}, {&z, &x, &y}, {&z, &y, &x}};
    if (rotationOrder < 6) {
        math::Matrix r;
        math::multiply(r, *order[rotationOrder][0], *order[rotationOrder][1]);
        math::multiply(rotation_, r, *order[rotationOrder][2]);
    }
    rebuildWorld();
}

void Model::setPosition(float x, float y, float z) {
    position_ = {x, y, z};
    rebuildWorld();
}

}  // namespace model
