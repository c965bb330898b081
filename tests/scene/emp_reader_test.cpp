/*
 * Round-trips a hand-made map through writeEmp and readEmp and checks what the reader accepts,
 * refuses and leaves behind. twoObjects() supplies a shared sample, which the tests read back as
 * written, alter in its written bytes, or spoil before writing. Spoiling works because the writer
 * also puts out maps that the reader refuses, so few broken files have to be packed by hand.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "scene/emp_reader.hpp"

namespace {

using scene::emp::Map;

// Object a keeps the defaults for all but position and size, while b sets the path, kind, distance
// and animation fields, so a round trip covers both sorts.
Map twoObjects() {
    Map m;
    m.slots.push_back({"env.EMD", "none", 50});
    m.slots.push_back({"bat.EMD", "bat.ESA", 0});
    scene::emp::Object a;
    a.position = {-369.6f, 19.41f, -95.04f};
    a.size = 3451.0f;
    scene::emp::Object b;
    b.modelSlot = 1;
    b.trackIndex = 4;
    b.startSegment = 2;
    b.pathOffset = {1, 2, 3};
    b.shotFlag = true;
    b.kind = scene::emp::kKindGhost;
    b.maxViewDistance = 800.0f;
    b.animationStart = 120.0f;
    m.objects = {a, b};
    return m;
}

TEST(EmpReader, ReadsWhatTheWriterWrites) {
    const auto bytes = scene::emp::writeEmp(twoObjects());
    // Names are stored with their NUL and no padding: "env.EMD" takes 8 bytes and "none" 5, with 4
    // more bytes per slot. The two lone 4s are the slot count and the object count.
    ASSERT_EQ(bytes.size(), 4u + (8 + 5 + 4) + (8 + 8 + 4) + 4 + 2 * scene::emp::kObjectRecordSize);
    Map read;
    std::string error;
    ASSERT_TRUE(scene::emp::readEmp(bytes, read, error)) << error;
    ASSERT_EQ(read.slots.size(), 2u);
    EXPECT_EQ(read.slots[1].meshFile, "bat.EMD");
    EXPECT_EQ(read.slots[1].animationFile, "bat.ESA");
    EXPECT_EQ(read.slots[0].alphaReference, 50);
    ASSERT_EQ(read.objects.size(), 2u);
    const auto& b = read.objects[1];
    EXPECT_EQ(b.modelSlot, 1);
    EXPECT_EQ(b.trackIndex, 4);
    EXPECT_EQ(b.startSegment, 2);
    EXPECT_EQ(b.pathOffset[2], 3.0f);
    EXPECT_TRUE(b.shotFlag);
    EXPECT_EQ(b.kind, scene::emp::kKindGhost);
    EXPECT_EQ(b.maxViewDistance, 800.0f);
    EXPECT_EQ(b.animationStart, 120.0f);
    EXPECT_EQ(read.objects[0].position[1], 19.41f);
}

TEST(EmpReader, OnlyAShotByteOfOneSetsTheFlag) {
    auto bytes = scene::emp::writeEmp(twoObjects());
    // The flag byte of the last object: 3 x 4 + 4 + 64 + 8 + 4 + 4 + 4 + 4 + 12 + 4 + 4 = 124 in.
    const std::size_t flag = bytes.size() - scene::emp::kObjectRecordSize + 124;
    // Confirms the offset before relying on it. If the record layout shifted, the change below
    // would hit some other field.
    ASSERT_EQ(bytes[flag], 1);
    bytes[flag] = 2;
    Map read;
    std::string error;
    ASSERT_TRUE(scene::emp::readEmp(bytes, read, error));
    EXPECT_FALSE(read.objects[1].shotFlag);
}

// Every file below is refused whole, leaving nothing behind.
TEST(EmpReader, RefusesFilesBeyondTheRules) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // The bytes come from a function, so a file is built only when the loop reaches its case.
    struct Case {
        const char* what;
        std::function<std::vector<std::uint8_t>()> bytes;
    };
    const Case cases[] = {
        {"empty", [] { return std::vector<std::uint8_t>{}; }},
        {"51 slots",
         [] {
             Map m;
             m.slots.resize(51, {"a", "b", 0});
             return scene::emp::writeEmp(m);
         }},
        {"201 objects",
         [] {
             Map m;
             m.objects.resize(201);
             return scene::emp::writeEmp(m);
         }},
        {"a negative slot count",
         [] {
             // Read as a signed 32-bit number, four 0xFF bytes are -1.
             return std::vector<std::uint8_t>{0xFF, 0xFF, 0xFF, 0xFF};
         }},
        {"a name of 100 characters",
         [] {
             Map m = twoObjects();
             m.slots[0].meshFile.assign(100, 'x');
             return scene::emp::writeEmp(m);
         }},
        {"a name without its NUL",
         [] {
             // A count of one slot, then a name that runs into the end of the bytes.
             std::vector<std::uint8_t> b{1, 0, 0, 0, 'e', 'n', 'v'};
             return b;
         }},
        {"a count of objects larger than the bytes",
         [] {
             auto b = scene::emp::writeEmp(twoObjects());
             // The count still says two objects, while the second record is now one byte short.
             b.resize(b.size() - 1);
             return b;
         }},
        {"a NaN position",
         [nan] {
             Map m = twoObjects();
             m.objects[1].position[0] = nan;
             return scene::emp::writeEmp(m);
         }},
        {"an infinite rotation",
         [inf] {
             Map m = twoObjects();
             m.objects[0].rotation[5] = inf;
             return scene::emp::writeEmp(m);
         }},
        {"a NaN animation start",
         [nan] {
             Map m = twoObjects();
             m.objects[0].animationStart = nan;
             return scene::emp::writeEmp(m);
         }},
    };
    for (const Case& c : cases) {
        // The map starts out filled, so the emptiness check below proves that a refusal clears
        // what the caller passed in.
        Map read = twoObjects();
        std::string error;
        EXPECT_FALSE(scene::emp::readEmp(c.bytes(), read, error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
        EXPECT_TRUE(read.slots.empty() && read.objects.empty()) << c.what;
    }
}

TEST(EmpReader, TakesUnknownSlotsTracksAndKinds) {
    // Those are the map's to judge where it uses them; the file itself is sound.
    Map m = twoObjects();
    // The map has two slots, so 49 points past them, and the reader must still take it.
    m.objects[0].modelSlot = 49;
    m.objects[0].trackIndex = 77;
    m.objects[0].kind = 9;
    Map read;
    std::string error;
    ASSERT_TRUE(scene::emp::readEmp(scene::emp::writeEmp(m), read, error));
    EXPECT_EQ(read.objects[0].modelSlot, 49);
    EXPECT_EQ(read.objects[0].trackIndex, 77);
}

}  // namespace
