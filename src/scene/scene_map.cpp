/*
 * Holds the map in two fixed arrays, model slots and the objects placed from them, and moves it in
 * time. Loading fills the slots with their meshes, animations and pictures, then the objects,
 * which name their slot by index, so several can share one model. update moves the followers along
 * their tracks and runs the animation clocks; the results stay in the objects, and drawing copies
 * them into the shared model just before use.
 */
#include "scene/scene_map.hpp"

#include <cmath>
#include <vector>

#include "render/vertex_kinds.hpp"
#include "scene/emp_reader.hpp"

namespace scene {

namespace {

// Applied once per update whatever its step: an extra angle of 8 about x falls to 6, then 4.5.
constexpr float kExtraDecayX = 0.75f;
constexpr float kExtraDecayZ = 0.55f;

}  // namespace

// Null for an index out of range lets callers pass a file's slot number or a fixed object number
// straight in and test the result.
MapObject* SceneMap::object(int index) {
    return index >= 0 && index < objectCount_ ? &objects_[static_cast<std::size_t>(index)] : nullptr;
}

const MapObject* SceneMap::object(int index) const {
    return index >= 0 && index < objectCount_ ? &objects_[static_cast<std::size_t>(index)] : nullptr;
}

MapModelSlot* SceneMap::slot(int index) {
    return index >= 0 && index < slotCount_ ? &slots_[static_cast<std::size_t>(index)] : nullptr;
}

const MapModelSlot* SceneMap::slot(int index) const {
    return index >= 0 && index < slotCount_ ? &slots_[static_cast<std::size_t>(index)] : nullptr;
}

bool SceneMap::follows(const MapObject& o) const {
    return playing && tracks_ != nullptr && o.placement.trackIndex != emp::kNoTrack &&
           tracks_->hasSegments(o.placement.trackIndex);
}

void SceneMap::initialise(SceneContext& context) {
    objectCount_ = 0;
    selectedObject = -1;
    editMode = false;
    // Filled anew for every billboard.
    if (context.pool != nullptr) {
        context.pool->createVertexBuffer(eyeQuad_, render::kLitVertexFormat, 6);
    }
    std::vector<std::uint8_t> bytes;
    if (context.textures != nullptr && context.extract("Texture/Eye.tga", bytes)) {
        eyeTexture_ =
            context.textures->createFromMemory(bytes.data(), bytes.size(), "Eye.tga", "Texture/", false);
    }
}

std::vector<std::string> SceneMap::meshPaths(SceneContext& context) {
    std::vector<std::uint8_t> bytes;
    emp::Map map;
    std::string error;
    std::vector<std::string> paths;
    if (context.extract(emp::kArchivePath, bytes) && emp::readEmp(bytes, map, error)) {
        for (const emp::Slot& s : map.slots) {
            paths.push_back(std::string(emp::kMeshFolder) + s.meshFile);
        }
    }
    return paths;
}

void SceneMap::load(SceneContext& context) {
    initialise(context);
    std::vector<std::uint8_t> bytes;
    if (context.extract(emp::kArchivePath, bytes)) {
        load(bytes, context);
    }
    for (int i = 0; i < objectCount_; ++i) {
        objects_[static_cast<std::size_t>(i)].active = false;
    }
}

void SceneMap::loadSlot(MapModelSlot& slot, SceneContext& context) {
    std::vector<std::uint8_t> bytes;
    const std::string meshPath = std::string(emp::kMeshFolder) + slot.meshFile;
    // The village's file alone is 14 MB: it is parsed and gone before anything else is read.
    const bool loaded = context.loadModel(meshPath, slot.model);
    const std::string animationPath = std::string(emp::kMeshFolder) + slot.animationFile;
    if (context.extract(animationPath, bytes)) {
        slot.model.loadAnimation(animationPath, bytes);
    }
    // Swapping with an empty vector gives the memory back at once, where clear would keep the
    // capacity.
    std::vector<std::uint8_t>().swap(bytes);
    // The village and the other still models are never skinned: their buffers are all they need,
    // and the copies are gone before their pictures, the largest of them the light maps, arrive.
    slot.model.releaseMeshCopies();
    // A mesh that failed to load gets no pictures, but its slot stays, so the objects' slot
    // numbers still hold.
    if (loaded && context.textures != nullptr) {
        slot.model.loadModelTextures(*context.textures, context.archive);
    }
}

bool SceneMap::load(std::span<const std::uint8_t> bytes, SceneContext& context) {
    emp::Map map;
    std::string error;
    // Both counts drop to zero before reading, so a refused file leaves an empty map rather than
    // the previous one.
    objectCount_ = 0;
    slotCount_ = 0;
    if (!emp::readEmp(bytes, map, error)) {
        context.write(std::string("Scene map refused: ") + error + ".");
        return false;
    }
    for (const emp::Slot& s : map.slots) {
        MapModelSlot& slot = slots_[static_cast<std::size_t>(slotCount_++)];
        slot.meshFile = s.meshFile;
        slot.animationFile = s.animationFile;
        slot.alphaReference = s.alphaReference;
        loadSlot(slot, context);
    }
    for (const emp::Object& placement : map.objects) {
        MapObject& o = objects_[static_cast<std::size_t>(objectCount_++)];
        // Wipes what an earlier load left here, such as extra angles or an active shot.
        o = MapObject{};
        o.placement = placement;
        o.animationTime = placement.animationStart;
        o.follow.track = placement.trackIndex;
        o.follow.segment = placement.startSegment;
    }
    return true;
}

void SceneMap::advanceAnimation(MapObject& o, float step) {
    MapModelSlot* s = slot(o.placement.modelSlot);
    if (s == nullptr || s->model.animationCount() == 0) {
        return;
    }
    // A step is 100 ms, so 0.16 adds 16 to the clock's milliseconds.
    o.animationTime += step * 100.0f;
    const float duration = s->model.animationDuration();
    // A clip of no length has no time to wrap into; a long frame wraps in one step.
    if (duration > 0.0f && duration < o.animationTime) {
        o.animationTime = std::fmod(o.animationTime, duration);
        // An exact multiple shows the clip's end, not its start: at length 1000, a time of 2000
        // becomes 1000, while 2300 becomes 300.
        if (o.animationTime == 0.0f) {
            o.animationTime = duration;
        }
    }
}

void SceneMap::update(float step) {
    for (int i = 0; i < objectCount_; ++i) {
        MapObject& o = objects_[static_cast<std::size_t>(i)];
        // followTrack stands before the active test so that an object waiting for its shot is
        // moved along too; with that test first, inactive objects would stand still.
        if (follows(o) && followTrack(*tracks_, o.follow, step, kFollowerTurnRate, !o.placement.shotFlag) &&
            o.active && o.placement.shotFlag) {
            o.active = false;  // its shot is over
        }
        advanceAnimation(o, step);
        if (o.placement.followMode == emp::kFollowXz) {
            if (MapModelSlot* s = slot(o.placement.modelSlot)) {
                // placeModel takes the height of an XZ follower from here instead of from the
                // path: a half extent of 20 gives 17.
                o.placement.position[1] = s->model.scaledHalfExtent().y - 3.0f;
            }
            o.extraAngles.x *= kExtraDecayX;
            o.extraAngles.z *= kExtraDecayZ;
        } else {
            o.extraAngles = math::Vector3{};
        }
    }
    if (tracks_ != nullptr) {
        // The cursor is shared, and the followers above were advanced with their own turn rate, so
        // the camera's rate is put back.
        tracks_->cursor().turnRate = kCameraTurnRate;
    }
}

}  // namespace scene
