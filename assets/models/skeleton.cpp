/*
 * Keeps the bones in a list that only grows, so an index handed out by add() stays valid and can
 * serve as the parent link and as the bone number in vertex weights. Names are looked up by
 * walking the list. Binding then shares each vertex among the bones near it, using their rest
 * segments and radii.
 */
#include "assets/models/skeleton.hpp"

#include <algorithm>
#include <stdexcept>

namespace assets::models {

std::uint32_t Skeleton::add(std::string_view name, std::string_view parent, Vec3 head, Vec3 tail,
                            float radius) {
    for (const Bone& b : bones_) {
        if (b.name == name) {
            throw std::invalid_argument("skeleton: bone " + std::string(name) + " exists");
        }
    }
    Bone b;
    b.name = name;
    // The lookup runs before the new bone is stored, so a parent's index is lower than its
    // child's, and a missing parent throws with the list unchanged.
    b.parent = parent.empty() ? -1 : static_cast<std::int32_t>(index(parent));
    b.head = head;
    b.tail = tail;
    b.radius = radius;
    bones_.push_back(b);
    return static_cast<std::uint32_t>(bones_.size() - 1);
}

std::uint32_t Skeleton::index(std::string_view name) const {
    for (std::size_t i = 0; i < bones_.size(); ++i) {
        if (bones_[i].name == name) {
            return static_cast<std::uint32_t>(i);
        }
    }
    throw std::invalid_argument("skeleton: no bone " + std::string(name));
}

namespace {

float distanceToSegment(Vec3 p, Vec3 a, Vec3 b) {
    const Vec3 ab = b - a;
    const float l2 = dot(ab, ab);
    // A bone whose head and tail coincide is measured as a point.
    const float t = l2 > 0 ? std::clamp(dot(p - a, ab) / l2, 0.0f, 1.0f) : 0.0f;
    return length(p - (a + ab * t));
}

}  // namespace

void bindByDistance(Mesh& mesh, const Skeleton& skeleton, const std::vector<std::uint32_t>& bones,
                    float reach) {
    mesh.weights.resize(mesh.positions.size());
    for (std::size_t v = 0; v < mesh.positions.size(); ++v) {
        std::vector<Influence> found;
        // Kept for vertices beyond every bone's reach; with an empty list they go to bone 0.
        std::uint32_t nearest = bones.empty() ? 0 : bones.front();
        float nearestDistance = 1e30f;
        for (std::uint32_t b : bones) {
            const Bone& bone = skeleton.bones()[b];
            const float d =
                distanceToSegment(mesh.positions[v], bone.head, bone.tail) / std::max(bone.radius, 1e-6f);
            if (d < nearestDistance) {
                nearestDistance = d;
                nearest = b;
            }
            if (d < reach) {
                // With reach 2, a distance of 1 radius or less gives t = 1, while 1.5 gives t =
                // 0.5 and weight 0.5.
                const float t = std::clamp((reach - d) / std::max(reach - 1.0f, 1e-6f), 0.0f, 1.0f);
                found.push_back({b, t * t * (3 - 2 * t)});
            }
        }
        // Strongest first, so the cut to four drops the weakest; ties go to the lower index, which
        // keeps the result repeatable.
        std::sort(found.begin(), found.end(), [](const Influence& a, const Influence& b) {
            return a.weight > b.weight || (a.weight == b.weight && a.bone < b.bone);
        });
        if (found.size() > 4) {
            found.resize(4);
        }
        float sum = 0;
        for (const Influence& i : found) {
            sum += i.weight;
        }
        if (sum <= 0) {
            found = {Influence{nearest, 1.0f}};
        } else {
            for (Influence& i : found) {
                i.weight /= sum;
            }
        }
        mesh.weights[v] = found;
    }
}

}  // namespace assets::models
