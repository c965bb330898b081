/*
 * Wraps an audio library behind integer ids and keeps a record for every sample and stream.
 * Loading appends a record and returns its index; later calls look the record up through
 * loadedSample or loadedStream and return early when there is nothing to act on. Playing a sample
 * stores its channel in the record, and the attribute and position calls then work on that
 * channel. init must succeed before master volume and listener calls have an effect, and shutdown
 * undoes it in reverse.
 */
#include "sound/sound_system.hpp"

#include <algorithm>
#include <cstring>

#include "platform/audio/openal_library.hpp"

namespace sound {
namespace {

constexpr std::uint32_t kOutputRate = 44100;

template <std::size_t N>
void setName(std::array<char, N>& name, const char* text) {
    // Filling with zeros and copying at most N - 1 characters keeps the name terminated even when
    // the text is cut.
    name.fill('\0');
    std::strncpy(name.data(), text, N - 1);
}

}  // namespace

SoundSystem::SoundSystem() : SoundSystem(std::make_unique<audio::OpenAlLibrary>()) {}

SoundSystem::SoundSystem(std::unique_ptr<audio::Library> library) : library_(std::move(library)) {}

SoundSystem::~SoundSystem() = default;

void SoundSystem::init(void* mainWindow) {
    if (!library_->load()) {
        return;
    }
    if (library_->init(audio::kDefaultDevice, kOutputRate, audio::kInitFlag3D, mainWindow)) {
        // Set before setMasterVolume below, which returns early while the system is not enabled.
        enabled_ = 1;
        library_->start();
        // Read before our own volume is applied, so that shutdown can put it back. A negative
        // reading counts as 100, and a larger one is capped at 100.
        const int current = library_->getVolume();
        savedVolume_ = static_cast<std::uint8_t>(current < 0 ? 100 : std::min(current, 100));
        setMasterVolume(masterVolume_);
    } else if (library_->errorGetCode() == audio::kErrorNo3D) {
        use3D_ = 0;
    } else {
        enabled_ = 0;
    }
    library_->set3DFactors(-1.0f, 1.0f, -1.0f);
    library_->apply3D();
}

void SoundSystem::setMasterVolume(int volume) {
    // A volume given while disabled is dropped, not remembered; presetMasterVolume is the way to
    // set one ahead of init.
    if (!enabled_) {
        return;
    }
    masterVolume_ = static_cast<std::uint8_t>(std::clamp(volume, 0, 100));
    library_->setVolume(masterVolume_);
}

void SoundSystem::setListener(const Vec3& position, const Vec3& front, const Vec3& top) {
    if (!enabled_) {
        return;
    }
    library_->set3DPosition(&position, nullptr, &front, &top);
}

void SoundSystem::apply3D() {
    if (enabled_) {
        library_->apply3D();
    }
}

SoundId SoundSystem::loadSampleFromMemory(const void* data, std::uint32_t length, std::uint32_t flags) {
    SoundSample record;
    setName(record.name, "Sample");
    record.sample = library_->sampleLoad(data, length, 1, flags);
    record.loaded = record.sample != 0;
    // The record is added even when loading failed, so an id is always its index in the list;
    // loaded = false makes later calls skip it.
    samples_.push_back(record);
    return static_cast<SoundId>(samples_.size() - 1);
}

SoundId SoundSystem::loadStreamFromMemory(const void* data, std::uint32_t length, std::uint32_t flags) {
    SoundStream record;
    setName(record.name, "Stream");
    record.stream = library_->streamCreate(data, length, flags);
    record.loaded = record.stream != 0;
    streams_.push_back(record);
    return static_cast<SoundId>(streams_.size() - 1);
}

void SoundSystem::playSample(SoundId id, int loop) {
    SoundSample* record = loadedSample(id);
    if (record == nullptr) {
        return;
    }
    // A sample has one playback: while it sounds, asking again changes nothing.
    if (record->channel != 0 && library_->channelIsActive(record->channel) != 0) {
        return;
    }
    // The new channel replaces the old one in the record, so later attribute and position calls
    // reach this playback and no earlier one.
    record->channel = library_->sampleGetChannel(record->sample, false);
    library_->channelPlay(record->channel, true);
    library_->channelSetFlags(record->channel, loop != 0 ? audio::kFlagLoop : 0);
}

// Reads the sample's current settings, replaces the values that are in range and writes them all
// back. -1 or an out-of-range value leaves its field alone: (-1, 0, -1) changes only the volume,
// and a volume of 150 changes nothing.
void SoundSystem::setSampleDefaults(SoundId id, int frequency, int volume, int pan) {
    SoundSample* record = loadedSample(id);
    if (record == nullptr) {
        return;
    }
    audio::SampleInfo info;
    if (!library_->sampleGetInfo(record->sample, info)) {
        return;
    }
    if (volume != -1 && volume >= 0 && volume <= 100) {
        info.volume = static_cast<std::uint32_t>(volume);
    }
    if (frequency != -1 && frequency >= 100 && frequency <= 100000) {
        info.frequency = static_cast<std::uint32_t>(frequency);
    }
    if (pan != -1 && pan >= -100 && pan <= 100) {
        info.pan = pan;
    }
    library_->sampleSetInfo(record->sample, info);
}

// Acts on the channel of the latest playSample, so it belongs after that call. Unlike
// setSampleDefaults, it passes the values on without range checks.
void SoundSystem::setSampleAttributes(SoundId id, int frequency, int volume, int pan) {
    SoundSample* record = loadedSample(id);
    if (record == nullptr) {
        return;
    }
    library_->channelSetAttributes(record->channel, frequency, volume, pan);
}

void SoundSystem::setSample3DAttributes(SoundId id, float minDistance, float maxDistance, int insideAngle,
                                        int outsideAngle, int outsideVolume) {
    SoundSample* record = loadedSample(id);
    if (record == nullptr) {
        return;
    }
    library_->channelSet3DAttributes(record->channel, 0, minDistance, maxDistance, insideAngle, outsideAngle,
                                     outsideVolume);
    library_->apply3D();
}

void SoundSystem::setSample3DPosition(SoundId id, float x, float y, float z, float vx, float vy, float vz) {
    SoundSample* record = loadedSample(id);
    if (record == nullptr) {
        return;
    }
    // The record keeps the latest position and velocity, where samples() exposes them.
    record->position = Vec3{x, y, z};
    record->velocity = Vec3{vx, vy, vz};
    library_->channelSet3DPosition(record->channel, &record->position, nullptr, &record->velocity);
    library_->apply3D();
}

// A stream is played through its own handle, with no separate channel to fetch. There is no check
// for a running playback as in playSample, so every call issues a new play.
void SoundSystem::playStream(SoundId id, int loop) {
    SoundStream* record = loadedStream(id);
    if (record == nullptr) {
        return;
    }
    library_->channelPlay(record->stream, true);
    library_->channelSetFlags(record->stream, loop != 0 ? audio::kFlagLoop : 0);
}

void SoundSystem::shutdown() {
    if (!enabled_) {
        // A device that never opened still leaves the library loaded: let it go.
        if (library_->isLoaded()) {
            library_->unload();
        }
        return;
    }
    // Must run while enabled_ is still set, or the saved volume would not be restored. It also
    // overwrites masterVolume_, so a later init would apply the saved value unless a new preset is
    // given.
    setMasterVolume(savedVolume_);
    for (const SoundSample& record : samples_) {
        library_->sampleStop(record.sample);
        library_->sampleFree(record.sample);
    }
    for (const SoundStream& record : streams_) {
        library_->streamFree(record.stream);
    }
    // Samples and streams are released before the device closes, and the library is unloaded last
    // because the calls above go through it.
    library_->stop();
    library_->free();
    library_->unload();
    enabled_ = 0;
}

// Null for a negative id, one past the end, or a record that did not load. The pointer is good
// only until the next sample is loaded, since growing the vector can move the records.
SoundSample* SoundSystem::loadedSample(SoundId id) {
    if (id < 0 || static_cast<std::size_t>(id) >= samples_.size() ||
        !samples_[static_cast<std::size_t>(id)].loaded) {
        return nullptr;
    }
    return &samples_[static_cast<std::size_t>(id)];
}

// Stream ids index their own list, so sample 0 and stream 0 are different sounds. The pointer has
// the same short life as in loadedSample.
SoundStream* SoundSystem::loadedStream(SoundId id) {
    if (id < 0 || static_cast<std::size_t>(id) >= streams_.size() ||
        !streams_[static_cast<std::size_t>(id)].loaded) {
        return nullptr;
    }
    return &streams_[static_cast<std::size_t>(id)];
}

}  // namespace sound
