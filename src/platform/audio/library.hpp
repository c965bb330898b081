#pragma once

#include <cstddef>
#include <cstdint>

namespace audio {

// A library object: 0 means none or failure.
using Handle = std::uint32_t;

// Flag and error values of the audio library the sound system was written against; our back end
// maps them onto its own equivalents.
constexpr std::uint32_t kInitFlag3D = 4;
constexpr std::uint32_t kFlagLoop = 4;
constexpr std::uint32_t kFlag3D = 8;
constexpr int kDefaultDevice = 1;

constexpr int kErrorOk = 0;
constexpr int kErrorMemory = 1;
constexpr int kErrorDriver = 3;
constexpr int kErrorHandle = 5;
constexpr int kErrorFormat = 6;
constexpr int kErrorInit = 8;
constexpr int kErrorAlready = 14;
constexpr int kErrorIllegalParam = 20;
constexpr int kErrorNo3D = 21;
constexpr int kErrorDevice = 23;
constexpr int kErrorFileOpen = 2;

// Values that leave a channel attribute as it is.
constexpr int kKeepFrequency = -1;
constexpr int kKeepVolume = -1;
constexpr int kKeepPan = -101;

struct Vec3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};

// A sample's defaults; every channel taken from the sample starts with them.
struct SampleInfo {
    std::uint32_t frequency = 44100;  // Hz
    std::uint32_t volume = 100;       // 0-100
    std::int32_t pan = 0;             // -100 (left) .. 100 (right)
    std::uint32_t flags = 0;
    std::uint32_t lengthBytes = 0;  // of the decoded mono 16-bit data
    std::uint32_t maxPlaybacks = 1;
    float minDistance = 1.0f;
    float maxDistance = 10000.0f;
    std::uint32_t insideAngle = 360;
    std::uint32_t outsideAngle = 360;
    std::uint32_t outsideVolume = 100;
};

// The operations of the audio library, in its own vocabulary. World coordinates are ours: y up and
// left-handed. Every call may be made in any state; calls that need an open output fail (false or 0)
// until `init` succeeded, and `errorGetCode` tells the reason of the latest failure.
class Library {
  public:
    virtual ~Library() = default;

    // Makes the library's functions available; false leaves sound off.
    virtual bool load() = 0;
    virtual void unload() = 0;
    virtual bool isLoaded() const = 0;

    virtual bool init(int device, std::uint32_t frequency, std::uint32_t flags, void* window) = 0;
    virtual int errorGetCode() = 0;
    virtual bool start() = 0;
    virtual bool stop() = 0;
    virtual bool free() = 0;

    // The output volume 0-100; -1 when there is no output.
    virtual int getVolume() = 0;
    virtual bool setVolume(int volume) = 0;

    // Negative values leave a factor unchanged.
    virtual bool set3DFactors(float distance, float rollOff, float doppler) = 0;
    // Pending listener and 3D channel changes take effect.
    virtual void apply3D() = 0;
    // Any argument may be null to leave it unchanged.
    virtual bool set3DPosition(const Vec3* position, const Vec3* velocity, const Vec3* front,
                               const Vec3* top) = 0;

    // Decodes the whole file (Ogg Vorbis, MP3, ...) and keeps a copy; the bytes may go right after.
    virtual Handle sampleLoad(const void* data, std::size_t length, std::uint32_t maxPlaybacks,
                              std::uint32_t flags) = 0;
    virtual bool sampleGetInfo(Handle sample, SampleInfo& info) = 0;
    virtual bool sampleSetInfo(Handle sample, const SampleInfo& info) = 0;
    // With `onlyNew` false an existing channel of the sample is handed out again.
    virtual Handle sampleGetChannel(Handle sample, bool onlyNew) = 0;
    virtual bool sampleStop(Handle sample) = 0;
    virtual bool sampleFree(Handle sample) = 0;

    // A stream decodes while it plays and reads the bytes all the while: they must outlive it.
    virtual Handle streamCreate(const void* data, std::size_t length, std::uint32_t flags) = 0;
    virtual bool streamFree(Handle stream) = 0;

    // Channels are sample channels or streams.
    virtual bool channelPlay(Handle channel, bool restart) = 0;
    // Non-zero while playing or paused.
    virtual int channelIsActive(Handle channel) = 0;
    virtual bool channelSetFlags(Handle channel, std::uint32_t flags) = 0;
    // Frequency 100-100000 (0 = the sample's own rate), volume 0-100, pan -100..100; the keep values
    // above, or any value out of its range, leave that attribute as it is. Pan moves 2D channels only.
    virtual bool channelSetAttributes(Handle channel, int frequency, int volume, int pan) = 0;
    virtual bool channelSet3DAttributes(Handle channel, int mode, float minDistance, float maxDistance,
                                        int insideAngle, int outsideAngle, int outsideVolume) = 0;
    virtual bool channelSet3DPosition(Handle channel, const Vec3* position, const Vec3* orientation,
                                      const Vec3* velocity) = 0;
};

}  // namespace audio
