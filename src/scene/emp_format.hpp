#pragma once

// The scene map file (`Data/Map.emp`): model slots, then map objects. Little-endian, packed, no
// magic. The saver's loader and the map generator both take the layout from here, so the two can
// never drift apart.
//
//   int32 slot count
//   per slot:   mesh file (NUL-terminated), animation file (NUL-terminated), int32 alpha reference
//   int32 object count
//   per object: the 141-byte record written by `writeEmpObject` below
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/byte_io.hpp"

namespace scene::emp {

// Where the scene archive keeps the map.
inline constexpr const char* kArchivePath = "Data/Map.emp";

// Fixed capacities of the map; a file beyond them is refused whole.
inline constexpr int kMaxSlots = 50;
inline constexpr int kMaxObjects = 200;
// Longest mesh or animation file name, in characters (without the NUL).
inline constexpr std::size_t kMaxNameLength = 99;
// Bytes of one object record.
inline constexpr std::size_t kObjectRecordSize = 141;
// Smallest slot record: two empty names and the alpha reference.
inline constexpr std::size_t kMinSlotRecordSize = 1 + 1 + 4;

// The map writes this for a slot without animation; no such file exists, so none is loaded.
inline constexpr const char* kNoAnimation = "none";
// Slot file names are relative to this folder of the scene archive.
inline constexpr const char* kMeshFolder = "Meshes\\";

// A `trackIndex` of -1 marks a static object.
inline constexpr std::int32_t kNoTrack = -1;
// A `maxViewDistance` of -1 means the object is drawn at any distance.
inline constexpr float kNoViewLimit = -1.0f;

// The shot flag's byte: 1 sets it, any other value leaves it clear.
inline constexpr std::uint8_t kShotFlagSet = 1;

enum FollowMode : std::int32_t {
    kFollowXyz = 0,  // the object takes x, y and z from its track
    kFollowXz = 1,   // x and z from the track, y from the object's own height rule
};

enum ObjectKind : std::int32_t {
    kKindPlain = 0,
    kKindGhost = 1,
    kKindSkull = 2,  // any other value is not drawn
};

struct Slot {
    std::string meshFile;
    std::string animationFile = kNoAnimation;
    std::int32_t alphaReference = 0;
};

struct Object {
    std::array<float, 3> position{};
    float size = 1.0f;
    std::array<float, 16> rotation{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    float fogStart = 0.0f;
    float fogEnd = 0.0f;
    float maxViewDistance = kNoViewLimit;
    float animationStart = 0.0f;  // milliseconds
    std::int32_t followMode = kFollowXyz;
    std::array<float, 3> pathOffset{};
    std::int32_t trackIndex = kNoTrack;
    std::int32_t startSegment = 0;
    bool shotFlag = false;
    std::int32_t kind = kKindPlain;
    std::int32_t modelSlot = 0;
};

struct Map {
    std::vector<Slot> slots;
    std::vector<Object> objects;
};

// Reserved words are written as zero and skipped when read.
inline void writeEmpObject(platform::ByteWriter& w, const Object& o) {
    for (float v : o.position) {
        w.f32(v);
    }
    w.f32(o.size);
    for (float v : o.rotation) {
        w.f32(v);
    }
    w.f32(o.fogStart);
    w.f32(o.fogEnd);
    w.f32(o.maxViewDistance);
    w.f32(o.animationStart);
    w.u32(0);
    w.i32(o.followMode);
    for (float v : o.pathOffset) {
        w.f32(v);
    }
    w.i32(o.trackIndex);
    w.i32(o.startSegment);
    w.u8(o.shotFlag ? kShotFlagSet : 0);
    w.u32(0);
    w.i32(o.kind);
    w.u32(0);
    w.i32(o.modelSlot);
}

inline std::vector<std::uint8_t> writeEmp(const Map& map) {
    platform::ByteWriter w;
    w.i32(static_cast<std::int32_t>(map.slots.size()));
    for (const Slot& s : map.slots) {
        w.cstring(s.meshFile);
        w.cstring(s.animationFile);
        w.i32(s.alphaReference);
    }
    w.i32(static_cast<std::int32_t>(map.objects.size()));
    for (const Object& o : map.objects) {
        writeEmpObject(w, o);
    }
    return std::move(w.bytes());
}

}  // namespace scene::emp
