/*
 * Turns the bytes of a map file into slots and objects, or refuses them with a reason. readEmp
 * goes through slot count, slots, object count and objects in file order with a single reader.
 * Both counts are tested against their limits and the bytes left before a vector is sized by them.
 * Refusals go through fail, so the caller is not handed a half-read map.
 */
#include "scene/emp_reader.hpp"

#include <cmath>

namespace scene::emp {

namespace {

bool finite(const float* values, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) {
        if (!std::isfinite(values[i])) {
            return false;
        }
    }
    return true;
}

void readVector(platform::ByteReader& r, std::array<float, 3>& v) {
    for (float& f : v) {
        f = r.f32();
    }
}

// Why the slot is refused, or null.
const char* readSlot(platform::ByteReader& r, Slot& slot) {
    slot.meshFile = r.cstring();
    slot.animationFile = r.cstring();
    slot.alphaReference = r.i32();
    // One check after three reads relies on the reader staying failed once a read has run out of
    // bytes.
    if (!r.ok()) {
        return "a model slot runs past the end of the file";
    }
    if (slot.meshFile.size() > kMaxNameLength || slot.animationFile.size() > kMaxNameLength) {
        return "a model slot's file name is longer than 99 characters";
    }
    return nullptr;
}

// The fields of one object record, in file order.
void readObject(platform::ByteReader& r, Object& o) {
    readVector(r, o.position);
    o.size = r.f32();
    for (float& f : o.rotation) {
        f = r.f32();
    }
    o.fogStart = r.f32();
    o.fogEnd = r.f32();
    o.maxViewDistance = r.f32();
    o.animationStart = r.f32();
    r.skip(4);
    o.followMode = r.i32();
    readVector(r, o.pathOffset);
    o.trackIndex = r.i32();
    o.startSegment = r.i32();
    o.shotFlag = r.u8() == kShotFlagSet;
    r.skip(4);
    o.kind = r.i32();
    r.skip(4);
    o.modelSlot = r.i32();
}

// Covers the float fields only; the integers are taken as they come.
bool objectFinite(const Object& o) {
    const float scalars[] = {o.size, o.fogStart, o.fogEnd, o.maxViewDistance, o.animationStart};
    return finite(o.position.data(), 3) && finite(o.rotation.data(), 16) && finite(o.pathOffset.data(), 3) &&
           finite(scalars, std::size(scalars));
}

bool fail(Map& out, std::string& error, const char* why) {
    out = Map{};
    error = why;
    return false;
}

}  // namespace

bool readEmp(std::span<const std::uint8_t> bytes, Map& out, std::string& error) {
    out = Map{};
    platform::ByteReader r(bytes);
    const std::int32_t slotCount = r.i32();
    if (!r.ok()) {
        return fail(out, error, "the file is too short to hold its slot count");
    }
    if (slotCount < 0 || slotCount > kMaxSlots) {
        return fail(out, error, "the slot count lies outside 0 to 50");
    }
    // Slots vary in length, so this tests the smallest case, 6 bytes each: 50 slots need at least
    // 300 bytes. readSlot still has to notice longer names running out.
    if (!r.canHold(static_cast<std::uint64_t>(slotCount), kMinSlotRecordSize)) {
        return fail(out, error, "the file is shorter than its model slots");
    }
    out.slots.resize(static_cast<std::size_t>(slotCount));
    for (Slot& slot : out.slots) {
        if (const char* why = readSlot(r, slot)) {
            return fail(out, error, why);
        }
    }
    const std::int32_t objectCount = r.i32();
    if (!r.ok()) {
        return fail(out, error, "the file ends before its object count");
    }
    if (objectCount < 0 || objectCount > kMaxObjects) {
        return fail(out, error, "the object count lies outside 0 to 200");
    }
    if (!r.canHold(static_cast<std::uint64_t>(objectCount), kObjectRecordSize)) {
        return fail(out, error, "the file is shorter than its objects");
    }
    out.objects.resize(static_cast<std::size_t>(objectCount));
    for (Object& o : out.objects) {
        readObject(r, o);
        if (!objectFinite(o)) {
            return fail(out, error, "an object holds a number that is not finite");
        }
    }
    // Bytes left over after the last object do not refuse the file.
    return r.ok() || fail(out, error, "the file is shorter than its objects");
}

}  // namespace scene::emp
