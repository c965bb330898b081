#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>

#include "math/quaternion.hpp"
#include "model/esa_parser.hpp"
#include "model/model.hpp"
#include "render/vertex_kinds.hpp"

namespace model {

namespace {

// A time far beyond the clip is wrapped with fmod rather than by subtracting the duration one
// step at a time, which could run for ever on a large value.
constexpr int kSubtractionSteps = 64;

bool isZero(const math::Vector3& v) {
    return v.x == 0 && v.y == 0 && v.z == 0;
}

// p x M for the bone poses, whose last column is (0, 0, 0, 1): the division by w that a general
// transform needs is a division by exactly 1 here, so it is left out of the inner loop.
inline void addWeighted(math::Vector3& sum, float weight, const math::Vector3& p, const math::Matrix& m) {
    sum.x += weight * (p.x * m.m[0][0] + p.y * m.m[1][0] + p.z * m.m[2][0] + m.m[3][0]);
    sum.y += weight * (p.x * m.m[0][1] + p.y * m.m[1][1] + p.z * m.m[2][1] + m.m[3][1]);
    sum.z += weight * (p.x * m.m[0][2] + p.y * m.m[1][2] + p.z * m.m[2][2] + m.m[3][2]);
}

}  // namespace

gfx::Result Model::loadAnimation(std::string_view path) {
    std::ifstream in{std::string(path), std::ios::binary};
    if (!in) {
        std::fputs("Couldn't open the model file.\n", stdout);
        return kEFail;
    }
    const std::vector<std::uint8_t> image{std::istreambuf_iterator<char>(in),
                                          std::istreambuf_iterator<char>()};
    return loadAnimation(path, image);
}

gfx::Result Model::loadAnimation(std::string_view, std::span<const std::uint8_t> image) {
    ModelAnimation a;
    if (!parseEsa(image, bones_.size(), a)) {
        return kEFail;
    }
    animations_.push_back(std::move(a));
    time_ = 0;
    return gfx::kOk;
}

void Model::selectAnimation(std::int64_t index) {
    if (index >= 0 && index < static_cast<std::int64_t>(animations_.size())) {
        currentAnimation_ = static_cast<std::uint32_t>(index);
        time_ = 0;
    }
}

void Model::setAnimationTime(float t) {
    time_ = t;
    advanceAnimation(0);
}

void Model::advanceAnimation(float dt) {
    if (bones_.empty() || animations_.empty()) {
        return;
    }
    const float duration = static_cast<float>(animations_[currentAnimation_].duration);
    time_ += dt;
    if (!std::isfinite(time_)) {
        time_ = 0;
    } else if (duration <= 0) {
        // A clip without length has only its first instant.
        if (time_ > 0) {
            time_ = 0;
        }
    } else {
        int steps = 0;
        while (time_ > duration && steps < kSubtractionSteps) {
            time_ -= duration;
            ++steps;
        }
        if (time_ > duration) {
            time_ = std::fmod(time_, duration);
            if (time_ == 0) {
                time_ = duration;  // what subtracting would have left
            }
        }
    }
    needsSkinning_ = true;
}

float Model::animationDuration() const {
    return animations_.empty() ? 0.0f : static_cast<float>(animations_[currentAnimation_].duration);
}

float Model::keyInterval() const {
    return animations_.empty() ? 0.0f : static_cast<float>(animations_[currentAnimation_].keyInterval);
}

void Model::poseBones() {
    if (animations_.empty()) {
        return;
    }
    const ModelAnimation& a = animations_[currentAnimation_];
    // Key lookup is a division. Times before the first key use the first pair, times past the
    // last pair (files whose keys stop short) the last one.
    const float q = time_ / static_cast<float>(a.keyInterval);
    const double kd = q > 0 ? std::floor(static_cast<double>(q)) : 0.0;
    for (std::size_t b = 0; b < bones_.size() && b < a.tracks.size(); ++b) {
        const BoneTrack& t = a.tracks[b];
        const std::size_t pairs = std::min(t.positionKeys.size(), t.rotationKeys.size()) - 1;
        const std::size_t k = std::min(static_cast<std::size_t>(std::min(kd, 4.0e9)), pairs - 1);
        const PositionKey& p0 = t.positionKeys[k];
        const PositionKey& p1 = t.positionKeys[k + 1];
        const float span = static_cast<float>(static_cast<double>(p1.time) - p0.time);
        const float f = span != 0 ? (time_ - static_cast<float>(p0.time)) / span : 0.0f;
        const RotationKey& r0 = t.rotationKeys[k];
        const RotationKey& r1 = t.rotationKeys[k + 1];
        const math::Quaternion rq =
            math::quaternionSlerp({r0.x, r0.y, r0.z, r0.w}, {r1.x, r1.y, r1.z, r1.w}, f);
        math::Matrix& pose = bones_[b].pose;
        math::matrixRotationQuaternion(pose, rq);
        pose.m[3][0] = p0.x + (p1.x - p0.x) * f;
        pose.m[3][1] = p0.y + (p1.y - p0.y) * f;
        pose.m[3][2] = p0.z + (p1.z - p0.z) * f;
    }
}

void Model::skin() {
    poseBones();
    for (MeshObject& o : objects_) {
        if (o.vertices.empty() || o.drawVertexCount == 0 || pool_ == nullptr) {
            continue;
        }
        auto* out = static_cast<render::MeshVertex*>(pool_->lockVertices(o.vertexBuffer));
        if (out == nullptr) {
            continue;
        }
        for (const ModelVertex& v : o.vertices) {
            math::Vector3 p{};
            for (std::uint32_t i = 0; i < v.weightCount; ++i) {
                const BoneWeight& w = o.weights[v.firstWeight + i];
                addWeighted(p, w.weight, w.offset, bones_[w.bone].pose);
            }
            for (std::uint32_t n = 0; n < v.normalCount; ++n) {
                math::Vector3& skinned = o.skinnedNormals[v.firstNormal + n];
                skinned = {};
                // Only the first bone turns the normal; its weight is not applied.
                if (v.weightCount > 0) {
                    const BoneWeight& w = o.normalOffsets[o.normals[v.firstNormal + n].firstOffset];
                    skinned = math::transformNormal(w.offset, bones_[w.bone].pose);
                }
            }
            for (std::uint32_t c = 0; c < v.cornerCount; ++c) {
                render::MeshVertex& d = out[v.firstCorner + c];
                if (!isZero(p)) {
                    d.x = p.x;
                    d.y = p.y;
                    d.z = p.z;
                }
                const math::Vector3& n =
                    o.skinnedNormals[v.firstNormal + o.corners[v.firstCorner + c].normal];
                if (!isZero(n)) {
                    d.nx = n.x;
                    d.ny = n.y;
                    d.nz = n.z;
                }
            }
        }
        pool_->unlockVertices(o.vertexBuffer);
    }
    needsSkinning_ = false;
}

}  // namespace model
