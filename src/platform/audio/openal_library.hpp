#pragma once

#include <array>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/library.hpp"
#include "platform/audio/memory_decoder.hpp"
#include "platform/audio/openal_api.hpp"

namespace audio {

struct OpenAlOptions {
    // The shared object to open; a name that does not load leaves sound off.
    std::string libraryName = "libopenal.so.1";
    // Render into memory on demand (`renderLoopback`) instead of to an output device.
    bool loopback = false;
    // Keep streams fed from a thread of the library's own; without it the caller calls
    // `refillStreams` itself, often enough that the queued audio never runs out.
    bool feederThread = true;
};

// The audio library over OpenAL Soft. Every effect plays as a mono source: OpenAL places only those
// in space. A stream keeps its channels and is never placed.
class OpenAlLibrary final : public Library {
  public:
    static constexpr std::size_t kStreamBuffers = 4;
    static constexpr std::size_t kStreamBufferFrames = 4096;

    explicit OpenAlLibrary(OpenAlOptions options = {});
    ~OpenAlLibrary() override;
    OpenAlLibrary(const OpenAlLibrary&) = delete;
    OpenAlLibrary& operator=(const OpenAlLibrary&) = delete;

    bool load() override;
    void unload() override;
    bool isLoaded() const override;

    bool init(int device, std::uint32_t frequency, std::uint32_t flags, void* window) override;
    int errorGetCode() override;
    bool start() override;
    bool stop() override;
    bool free() override;

    int getVolume() override;
    bool setVolume(int volume) override;

    bool set3DFactors(float distance, float rollOff, float doppler) override;
    void apply3D() override;
    bool set3DPosition(const Vec3* position, const Vec3* velocity, const Vec3* front,
                       const Vec3* top) override;

    Handle sampleLoad(const void* data, std::size_t length, std::uint32_t maxPlaybacks,
                      std::uint32_t flags) override;
    bool sampleGetInfo(Handle sample, SampleInfo& info) override;
    bool sampleSetInfo(Handle sample, const SampleInfo& info) override;
    Handle sampleGetChannel(Handle sample, bool onlyNew) override;
    bool sampleStop(Handle sample) override;
    bool sampleFree(Handle sample) override;

    Handle streamCreate(const void* data, std::size_t length, std::uint32_t flags) override;
    bool streamFree(Handle stream) override;

    bool channelPlay(Handle channel, bool restart) override;
    int channelIsActive(Handle channel) override;
    bool channelSetFlags(Handle channel, std::uint32_t flags) override;
    bool channelSetAttributes(Handle channel, int frequency, int volume, int pan) override;
    bool channelSet3DAttributes(Handle channel, int mode, float minDistance, float maxDistance,
                                int insideAngle, int outsideAngle, int outsideVolume) override;
    bool channelSet3DPosition(Handle channel, const Vec3* position, const Vec3* orientation,
                              const Vec3* velocity) override;

    // Loopback only: mixes `frames` interleaved stereo float frames at the output rate.
    bool renderLoopback(float* out, std::size_t frames);
    // The feeder's work: tops up every playing stream and restarts one that ran dry.
    void refillStreams();

  private:
    struct Space {
        Vec3 position;
        Vec3 velocity;
        float minDistance = 1.0f;
        float maxDistance = 10000.0f;
        int insideAngle = 360;
        int outsideAngle = 360;
        int outsideVolume = 100;
        bool relative = false;
        bool dirty = false;
    };
    struct SampleSlot {
        bool live = false;
        ALuint buffer = 0;
        ALuint source = 0;
        SampleInfo info;
        int nativeRate = 44100;
        bool placed = false;  // a 3D sample
        Space space;
    };
    struct StreamSlot {
        bool live = false;
        ALuint source = 0;
        std::array<ALuint, kStreamBuffers> buffers{};
        std::vector<ALuint> idle;
        MemoryDecoder decoder;
        ALenum format = 0;
        bool loop = false;
        bool playing = false;
        bool ended = false;
        std::vector<std::int16_t> pcm;
    };
    struct Listener {
        Vec3 position;
        Vec3 velocity;
        Vec3 front{0.0f, 0.0f, 1.0f};
        Vec3 top{0.0f, 1.0f, 0.0f};
        bool dirty = false;
    };

    bool ready();
    void fail(int code) { error_ = code; }
    SampleSlot* sampleFor(Handle handle);
    SampleSlot* channelFor(Handle handle);
    StreamSlot* streamFor(Handle handle);
    void resetChannel(SampleSlot& slot);
    void applyPan(ALuint source, int pan);
    void pushSpace(SampleSlot& slot);
    void releaseSample(SampleSlot& slot);
    void releaseStream(StreamSlot& slot);
    void restartStream(StreamSlot& slot);
    void refillStream(StreamSlot& slot);
    std::size_t decodeChunk(StreamSlot& slot);
    void feederLoop();
    void stopFeeder();

    OpenAlOptions options_;
    OpenAlApi api_;
    void* libraryHandle_ = nullptr;
    ALCdevice* device_ = nullptr;
    ALCcontext* context_ = nullptr;
    int error_ = kErrorOk;
    float rollOff_ = 1.0f;
    bool rollOffDirty_ = false;
    Listener listener_;
    std::vector<SampleSlot> samples_;
    std::vector<std::unique_ptr<StreamSlot>> streams_;

    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
    std::thread feeder_;
};

}  // namespace audio
