/*
 * Turns local poses given by bone name into model-space frames, then uses such frames to move a
 * bound mesh into the pose. Both steps index by the rig's bone order, so the frames and the mesh's
 * weights have to belong to the same rig.
 */
#include "assets/models/posing.hpp"

#include <stdexcept>

namespace assets::models {

std::vector<Rigid> poseFrames(const Skeleton& rig, const std::map<std::string, BonePose>& local) {
    const auto& bones = rig.bones();
    for (const auto& [name, pose] : local) {
        rig.index(name);  // throws for a bone the rig does not have
    }
    std::vector<Rigid> global(bones.size());
    // A child reads its parent's finished frame, so the rig must list each parent before its
    // children.
    for (std::uint32_t b = 0; b < bones.size(); ++b) {
        const auto it = local.find(bones[b].name);
        const BonePose p = it == local.end() ? BonePose{} : it->second;
        const Quat q = normalize(p.rotation);
        if (bones[b].parent < 0) {
            global[b] = Rigid{q, bones[b].head + p.shift};
        } else {
            const auto parent = static_cast<std::uint32_t>(bones[b].parent);
            global[b] = Rigid{q, bones[b].head - bones[parent].head + p.shift} * global[parent];
        }
    }
    return global;
}

Mesh posedMesh(const Mesh& bound, const Skeleton& rig, const std::vector<Rigid>& frames) {
    if (frames.size() != rig.size()) {
        throw std::invalid_argument("posedMesh: one frame per bone");
    }
    Mesh out = bound;
    for (std::size_t i = 0; i < out.positions.size(); ++i) {
        const auto& w = bound.weights[i];
        if (w.empty()) {
            continue;
        }
        Vec3 p{};
        for (const Influence& inf : w) {
            // Undoing the rest frame first puts the point in the bone's own space, from where the
            // posed frame carries it back into the model.
            p += apply(frames[inf.bone], apply(inverse(rig.rest(inf.bone)), bound.positions[i])) * inf.weight;
        }
        out.positions[i] = p;
        out.weights[i].clear();
    }
    return out;
}

}  // namespace assets::models
