#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio/library.hpp"

namespace sound {

// An index into the sample list or the stream list (the caller knows which); -1 is none.
using SoundId = std::int32_t;
constexpr SoundId kNoSound = -1;

using Vec3 = audio::Vec3;

struct SoundSample {
    audio::Handle sample = 0;  // 0 when loading failed
    std::array<char, 128> name{};
    bool loaded = false;
    audio::Handle channel = 0;  // of the latest playSample; 0 before the first
    Vec3 position;
    Vec3 velocity;
};

struct SoundStream {
    audio::Handle stream = 0;  // 0 when creation failed
    std::array<char, 128> name{};
    bool loaded = false;
    Vec3 position;  // kept for symmetry with samples; nothing reads them
    Vec3 velocity;
};

// The system's only door to audio. Every per-id call does nothing for an id outside its list or a
// record that did not load, so a machine without sound runs the same code silently.
class SoundSystem {
  public:
    // Over OpenAL Soft, opened when `init` runs.
    SoundSystem();
    explicit SoundSystem(std::unique_ptr<audio::Library> library);
    ~SoundSystem();
    SoundSystem(const SoundSystem&) = delete;
    SoundSystem& operator=(const SoundSystem&) = delete;

    void init(void* mainWindow);
    void setMasterVolume(int volume);
    void setListener(const Vec3& position, const Vec3& front, const Vec3& top);
    // Makes the listener and the channels' 3D settings take effect; only when enabled.
    void apply3D();
    SoundId loadSampleFromMemory(const void* data, std::uint32_t length, std::uint32_t flags);
    SoundId loadStreamFromMemory(const void* data, std::uint32_t length, std::uint32_t flags);
    void playSample(SoundId id, int loop);
    void setSampleDefaults(SoundId id, int frequency, int volume, int pan);
    void setSampleAttributes(SoundId id, int frequency, int volume, int pan);
    void setSample3DAttributes(SoundId id, float minDistance, float maxDistance, int insideAngle,
                               int outsideAngle, int outsideVolume);
    void setSample3DPosition(SoundId id, float x, float y, float z, float vx, float vy, float vz);
    void playStream(SoundId id, int loop);
    void shutdown();

    // The master volume `init` applies; set it before `init`.
    void presetMasterVolume(std::uint8_t volume) { masterVolume_ = volume > 100 ? 100 : volume; }

    int enabled() const { return enabled_; }
    int use3D() const { return use3D_; }
    std::uint8_t masterVolume() const { return masterVolume_; }
    std::uint8_t savedVolume() const { return savedVolume_; }
    std::uint8_t streamVolume() const { return streamVolume_; }
    std::uint8_t sampleVolume() const { return sampleVolume_; }
    const std::vector<SoundSample>& samples() const { return samples_; }
    const std::vector<SoundStream>& streams() const { return streams_; }
    audio::Library& library() { return *library_; }

  private:
    SoundSample* loadedSample(SoundId id);
    SoundStream* loadedStream(SoundId id);

    std::unique_ptr<audio::Library> library_;
    int enabled_ = 0;
    int use3D_ = 1;
    std::uint8_t masterVolume_ = 100;
    std::uint8_t savedVolume_ = 100;
    std::uint8_t streamVolume_ = 100;
    std::uint8_t sampleVolume_ = 100;
    std::vector<SoundSample> samples_;
    std::vector<SoundStream> streams_;
};

}  // namespace sound
