/*
 * Drives OpenAL through function pointers bound by load() and hands out integer handles for
 * samples, their channels and streams. A sample is decoded whole into one buffer on one source; a
 * stream cycles several buffers, which refillStream tops up from feederLoop or refillStreams.
 * Listener and 3D channel changes are stored, marked dirty and sent by apply3D. load() comes
 * first, then init(); free() undoes init() and unload() undoes load(). mutex_ guards what the
 * feeder thread shares with the callers, and the slot helpers expect it to be held.
 */
#include "platform/audio/openal_library.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <numbers>

namespace audio {
namespace {

// The top byte of a handle tells its kind, the low 24 bits the slot. The first sample is
// 0x01000001, its channel 0x02000001 and the first stream 0x03000001.
constexpr Handle kSampleTag = 1u << 24;
constexpr Handle kChannelTag = 2u << 24;
constexpr Handle kStreamTag = 3u << 24;
constexpr Handle kTagMask = 0xFFu << 24;
constexpr Handle kIndexMask = 0x00FFFFFFu;

// How often the feeder looks at the streams; one stream buffer lasts about 93 ms.
constexpr auto kFeederPeriod = std::chrono::milliseconds(20);

Handle makeHandle(Handle tag, std::size_t index) {
    // Counting from 1 keeps the low bits of a valid handle non-zero.
    return tag | static_cast<Handle>(index + 1);
}

// Refuses a handle of another kind, one without a slot number and one beyond `count`. `index` may
// be used only when the result is true.
bool splitHandle(Handle handle, Handle tag, std::size_t count, std::size_t& index) {
    if ((handle & kTagMask) != tag || (handle & kIndexMask) == 0) {
        return false;
    }
    index = (handle & kIndexMask) - 1;
    return index < count;
}

// Our world is left-handed, OpenAL's right-handed: z changes sign on the way in.
void toOpenAl(const Vec3& v, float out[3]) {
    out[0] = v.x;
    out[1] = v.y;
    out[2] = -v.z;
}

bool inRange(int v, int lo, int hi) {
    return v >= lo && v <= hi;
}

}  // namespace

OpenAlLibrary::OpenAlLibrary(OpenAlOptions options) : options_(std::move(options)) {}

OpenAlLibrary::~OpenAlLibrary() {
    // Ends the feeder thread too, by way of free(), before the members it uses are destroyed.
    unload();
}

bool OpenAlLibrary::load() {
    if (isLoaded()) {
        return true;
    }
    return bindOpenAl(options_.libraryName, api_, libraryHandle_);
}

void OpenAlLibrary::unload() {
    if (!isLoaded()) {
        return;
    }
    // Has to run before the unbinding, because it calls through the pointers in api_.
    free();
    unbindOpenAl(api_, libraryHandle_);
}

bool OpenAlLibrary::isLoaded() const {
    return libraryHandle_ != nullptr;
}

// Precondition of the OpenAL calls below: without a context it records kErrorInit and the caller
// gives up. Call it with mutex_ held, as it touches the shared error and context.
bool OpenAlLibrary::ready() {
    if (context_ == nullptr) {
        fail(kErrorInit);
        return false;
    }
    // Only one context can be current per process; keep ours current for the calls that follow.
    if (api_.alcGetCurrentContext() != context_) {
        api_.alcMakeContextCurrent(context_);
    }
    return true;
}

// Opens device and context, then starts the feeder if the options ask for one. A failure on the
// way leaves device_ and context_ null, so init() may be tried again.
bool OpenAlLibrary::init(int device, std::uint32_t frequency, std::uint32_t flags, void* /*window*/) {
    std::lock_guard lock(mutex_);
    if (!isLoaded()) {
        fail(kErrorInit);
        return false;
    }
    // A second init() is refused until free() has closed the device.
    if (device_ != nullptr) {
        fail(kErrorAlready);
        return false;
    }
    // Both accepted values end up at OpenAL's default device, since the open calls below pass no
    // name.
    if (device != kDefaultDevice && device != -1) {
        fail(kErrorDevice);
        return false;
    }
    if (frequency < 8000 || frequency > 192000) {
        fail(kErrorIllegalParam);
        return false;
    }
    (void)flags;  // OpenAL always offers 3D
    const auto rate = static_cast<ALCint>(frequency);
    if (options_.loopback) {
        // Asked with a null device, because these functions are needed to open the device in the
        // first place.
        if (api_.alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback") != ALC_TRUE) {
            fail(kErrorDriver);
            return false;
        }
        api_.alcLoopbackOpenDeviceSOFT = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
            api_.alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
        api_.alcRenderSamplesSOFT =
            reinterpret_cast<LPALCRENDERSAMPLESSOFT>(api_.alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
        if (api_.alcLoopbackOpenDeviceSOFT == nullptr || api_.alcRenderSamplesSOFT == nullptr) {
            fail(kErrorDriver);
            return false;
        }
        device_ = api_.alcLoopbackOpenDeviceSOFT(nullptr);
    } else {
        device_ = api_.alcOpenDevice(nullptr);
    }
    if (device_ == nullptr) {
        fail(kErrorDriver);
        return false;
    }
    // Pairs of name and value, closed by a single 0. Loopback also has to fix the sample layout,
    // here stereo floats, as there is no hardware to dictate it.
    std::vector<ALCint> attributes{ALC_FREQUENCY, rate};
    if (options_.loopback) {
        attributes.insert(attributes.end(), {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT,
                                             ALC_FLOAT_SOFT, ALC_HRTF_SOFT, ALC_FALSE});
    }
    attributes.push_back(0);
    context_ = api_.alcCreateContext(device_, attributes.data());
    if (context_ == nullptr || api_.alcMakeContextCurrent(context_) != ALC_TRUE) {
        if (context_ != nullptr) {
            // Context before device: a device cannot be closed properly while a context on it
            // remains.
            api_.alcDestroyContext(context_);
            context_ = nullptr;
        }
        api_.alcCloseDevice(device_);
        device_ = nullptr;
        fail(kErrorDriver);
        return false;
    }
    // Optional: without the extension both pointers stay null, and start() and stop() succeed
    // without pausing anything.
    if (!options_.loopback && api_.alcIsExtensionPresent(device_, "ALC_SOFT_pause_device") == ALC_TRUE) {
        api_.alcDevicePauseSOFT =
            reinterpret_cast<LPALCDEVICEPAUSESOFT>(api_.alcGetProcAddress(device_, "alcDevicePauseSOFT"));
        api_.alcDeviceResumeSOFT =
            reinterpret_cast<LPALCDEVICERESUMESOFT>(api_.alcGetProcAddress(device_, "alcDeviceResumeSOFT"));
    }
    api_.alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
    api_.alListenerf(AL_GAIN, 1.0f);
    listener_ = Listener{};
    // Makes the first apply3D() send the listener even if nobody has moved it.
    listener_.dirty = true;
    rollOff_ = 1.0f;
    if (options_.feederThread) {
        // stopFeeder() leaves this true, so it must be cleared before the thread starts or the
        // loop would end at once. The new thread then waits for mutex_ until init() returns.
        stopping_ = false;
        feeder_ = std::thread([this] { feederLoop(); });
    }
    error_ = kErrorOk;
    return true;
}

int OpenAlLibrary::errorGetCode() {
    std::lock_guard lock(mutex_);
    return error_;
}

bool OpenAlLibrary::start() {
    std::lock_guard lock(mutex_);
    if (!ready()) {
        return false;
    }
    if (api_.alcDeviceResumeSOFT != nullptr) {
        api_.alcDeviceResumeSOFT(device_);
    }
    return true;
}

bool OpenAlLibrary::stop() {
    std::lock_guard lock(mutex_);
    if (!ready()) {
        return false;
    }
    if (api_.alcDevicePauseSOFT != nullptr) {
        api_.alcDevicePauseSOFT(device_);
    }
    return true;
}

// Closes the output and drops all samples and streams. Slot numbers begin again afterwards, so
// handles from before must not be used after another init(): 0x01000001 would then name the new
// first sample.
bool OpenAlLibrary::free() {
    // Runs before the lock is taken: the feeder needs mutex_ to leave its wait, and joining it
    // with the mutex held would deadlock.
    stopFeeder();
    std::lock_guard lock(mutex_);
    if (!ready()) {
        return false;
    }
    // Sources and buffers are deleted while the context is still there to receive the calls.
    for (auto& slot : samples_) {
        releaseSample(slot);
    }
    for (auto& slot : streams_) {
        releaseStream(*slot);
    }
    samples_.clear();
    streams_.clear();
    api_.alcMakeContextCurrent(nullptr);
    api_.alcDestroyContext(context_);
    api_.alcCloseDevice(device_);
    context_ = nullptr;
    device_ = nullptr;
    // Looked up for the device just closed; the next init() fetches them anew if its device has
    // the extension.
    api_.alcDevicePauseSOFT = nullptr;
    api_.alcDeviceResumeSOFT = nullptr;
    error_ = kErrorOk;
    return true;
}

int OpenAlLibrary::getVolume() {
    std::lock_guard lock(mutex_);
    if (!ready()) {
        return -1;
    }
    ALfloat gain = 1.0f;
    api_.alGetListenerf(AL_GAIN, &gain);
    // Rounded rather than cut off, so that a volume set as 57 reads back as 57 although 0.57 has
    // no exact float.
    return static_cast<int>(std::lround(std::clamp(gain, 0.0f, 1.0f) * 100.0f));
}

bool OpenAlLibrary::setVolume(int volume) {
    std::lock_guard lock(mutex_);
    if (!ready()) {
        return false;
    }
    // An output volume out of range is an error here, whereas channelSetAttributes just skips such
    // a value.
    if (!inRange(volume, 0, 100)) {
        fail(kErrorIllegalParam);
        return false;
    }
    // Our own output gain: the machine's mixer is never touched.
    api_.alListenerf(AL_GAIN, static_cast<float>(volume) / 100.0f);
    return true;
}

// The doppler factor takes effect at once, but the roll-off is a property of the sources and waits
// for apply3D(). Negative values are skipped and larger ones capped, so 12 becomes 10.
bool OpenAlLibrary::set3DFactors(float distance, float rollOff, float doppler) {
    std::lock_guard lock(mutex_);
    if (!ready()) {
        return false;
    }
    // World units go straight into OpenAL: there is no distance factor to change.
    (void)distance;
    if (rollOff >= 0.0f) {
        rollOff_ = std::min(rollOff, 10.0f);
        rollOffDirty_ = true;
    }
    if (doppler >= 0.0f) {
        api_.alDopplerFactor(std::min(doppler, 10.0f));
    }
    return true;
}

void OpenAlLibrary::apply3D() {
    std::lock_guard lock(mutex_);
    if (!ready()) {
        return;
    }
    if (listener_.dirty) {
        float p[3];
        float v[3];
        float f[3];
        float t[3];
        toOpenAl(listener_.position, p);
        toOpenAl(listener_.velocity, v);
        toOpenAl(listener_.front, f);
        toOpenAl(listener_.top, t);
        // OpenAL expects the viewing direction first and the up vector after it, in one array of
        // six.
        const float orientation[6] = {f[0], f[1], f[2], t[0], t[1], t[2]};
        api_.alListenerfv(AL_POSITION, p);
        api_.alListenerfv(AL_VELOCITY, v);
        api_.alListenerfv(AL_ORIENTATION, orientation);
        listener_.dirty = false;
    }
    // A new roll-off concerns all live 3D samples, even those that have not moved. The flag is
    // therefore cleared after the loop, not within it.
    for (auto& slot : samples_) {
        if (slot.live && slot.placed && (slot.space.dirty || rollOffDirty_)) {
            pushSpace(slot);
        }
    }
    rollOffDirty_ = false;
}

// Stores the values in our own coordinates; apply3D() converts them when it sends them.
bool OpenAlLibrary::set3DPosition(const Vec3* position, const Vec3* velocity, const Vec3* front,
                                  const Vec3* top) {
    std::lock_guard lock(mutex_);
    if (!ready()) {
        return false;
    }
    if (position != nullptr) {
        listener_.position = *position;
    }
    if (velocity != nullptr) {
        listener_.velocity = *velocity;
    }
    // Front and top describe one orientation and are taken as a pair; one without the other
    // changes nothing.
    if (front != nullptr && top != nullptr) {
        listener_.front = *front;
        listener_.top = *top;
    }
    listener_.dirty = true;
    return true;
}

Handle OpenAlLibrary::sampleLoad(const void* data, std::size_t length, std::uint32_t maxPlaybacks,
                                 std::uint32_t flags) {
    std::lock_guard lock(mutex_);
    if (!ready()) {
        return 0;
    }
    // The slot number plus one must fit into 24 bits, or it would spill into the tag. maxPlaybacks
    // is merely checked, since a sample has a single source.
    if (maxPlaybacks < 1 || samples_.size() >= kIndexMask) {
        fail(kErrorIllegalParam);
        return 0;
    }
    DecodedSound sound;
    if (!decodeToMono(data, length, sound)) {
        fail(kErrorFormat);
        return 0;
    }
    SampleSlot slot;
    // Clears an older error, so that the check below speaks for these calls alone.
    api_.alGetError();
    api_.alGenBuffers(1, &slot.buffer);
    api_.alBufferData(slot.buffer, AL_FORMAT_MONO16, sound.mono.data(),
                      static_cast<ALsizei>(sound.mono.size() * sizeof(std::int16_t)), sound.rate);
    api_.alGenSources(1, &slot.source);
    if (api_.alGetError() != AL_NO_ERROR) {
        // Skips names that are 0, so it cleans up whichever of the objects came into being.
        releaseSample(slot);
        fail(kErrorMemory);
        return 0;
    }
    api_.alSourcei(slot.source, AL_BUFFER, static_cast<ALint>(slot.buffer));
    slot.live = true;
    slot.nativeRate = sound.rate;
    // Decided at loading and kept for good: sampleSetInfo preserves this flag, and the 3D calls
    // refuse a sample without it.
    slot.placed = (flags & kFlag3D) != 0;
    slot.info.frequency = static_cast<std::uint32_t>(sound.rate);
    slot.info.flags = flags;
    slot.info.lengthBytes = static_cast<std::uint32_t>(sound.mono.size() * sizeof(std::int16_t));
    // One source per sample: a second playback reuses it.
    slot.info.maxPlaybacks = 1;
    // Needs nativeRate, placed and info filled in, as it derives pitch and position from them.
    resetChannel(slot);
    samples_.push_back(slot);
    return makeHandle(kSampleTag, samples_.size() - 1);
}

bool OpenAlLibrary::sampleGetInfo(Handle sample, SampleInfo& info) {
    std::lock_guard lock(mutex_);
    SampleSlot* slot = sampleFor(sample);
    if (slot == nullptr) {
        return false;
    }
    info = slot->info;
    return true;
}

// Changes the defaults, not a channel already handed out; the next sampleGetChannel applies them
// through resetChannel.
bool OpenAlLibrary::sampleSetInfo(Handle sample, const SampleInfo& info) {
    std::lock_guard lock(mutex_);
    SampleSlot* slot = sampleFor(sample);
    if (slot == nullptr) {
        return false;
    }
    // All values are checked before one is stored, so a refused call leaves the old defaults
    // whole.
    if (info.frequency < 100 || info.frequency > 100000 || info.volume > 100 ||
        !inRange(info.pan, -100, 100) || info.minDistance < 0.0f || info.maxDistance < 0.0f ||
        info.insideAngle > 360 || info.outsideAngle > 360 || info.outsideVolume > 100) {
        fail(kErrorIllegalParam);
        return false;
    }
    const std::uint32_t length = slot->info.lengthBytes;
    const std::uint32_t flags = slot->info.flags;
    slot->info = info;
    slot->info.lengthBytes = length;
    // The 3D bit comes from the loaded sample, the other bits from the caller: 8 loaded and 4
    // passed give 12, while 12 passed for a 2D sample gives 4.
    slot->info.flags = (flags & kFlag3D) | (info.flags & ~kFlag3D);
    slot->info.maxPlaybacks = 1;
    return true;
}

Handle OpenAlLibrary::sampleGetChannel(Handle sample, bool onlyNew) {
    std::lock_guard lock(mutex_);
    SampleSlot* slot = sampleFor(sample);
    if (slot == nullptr) {
        return 0;
    }
    const std::size_t index = (sample & kIndexMask) - 1;
    // A paused sound still occupies the source, so a caller who insists on a new channel gets
    // none.
    if (onlyNew) {
        ALint state = AL_STOPPED;
        api_.alGetSourcei(slot->source, AL_SOURCE_STATE, &state);
        if (state == AL_PLAYING || state == AL_PAUSED) {
            fail(kErrorMemory);
            return 0;
        }
    }
    // The one playback is taken over: it starts again with the sample's defaults.
    api_.alSourceStop(slot->source);
    resetChannel(*slot);
    // Same slot number as the sample under another tag, so freeing the sample ends its channel
    // handle too.
    return makeHandle(kChannelTag, index);
}

bool OpenAlLibrary::sampleStop(Handle sample) {
    std::lock_guard lock(mutex_);
    SampleSlot* slot = sampleFor(sample);
    if (slot == nullptr) {
        return false;
    }
    api_.alSourceStop(slot->source);
    return true;
}

bool OpenAlLibrary::sampleFree(Handle sample) {
    std::lock_guard lock(mutex_);
    SampleSlot* slot = sampleFor(sample);
    if (slot == nullptr) {
        return false;
    }
    // The slot stays in the list as dead. Erasing it would shift the later ones and make their
    // handles name the wrong sample.
    releaseSample(*slot);
    return true;
}

// Prepares decoder, source and buffers but decodes nothing yet; the first channelPlay does. The
// decoder reads from `data` in place, so the bytes must stay until streamFree or free().
Handle OpenAlLibrary::streamCreate(const void* data, std::size_t length, std::uint32_t flags) {
    std::lock_guard lock(mutex_);
    if (!ready()) {
        return 0;
    }
    auto slot = std::make_unique<StreamSlot>();
    // The two formats used for streams are mono and stereo, so a file with more channels is
    // refused.
    if (!slot->decoder.open(data, length) || slot->decoder.channels() > 2) {
        fail(kErrorFormat);
        return 0;
    }
    slot->format = slot->decoder.channels() == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16;
    api_.alGetError();
    api_.alGenSources(1, &slot->source);
    api_.alGenBuffers(static_cast<ALsizei>(kStreamBuffers), slot->buffers.data());
    if (api_.alGetError() != AL_NO_ERROR) {
        releaseStream(*slot);
        fail(kErrorMemory);
        return 0;
    }
    // Ties the source to the listener and switches distance off, so that moving the listener does
    // not change the music.
    api_.alSourcei(slot->source, AL_SOURCE_RELATIVE, AL_TRUE);
    api_.alSourcef(slot->source, AL_ROLLOFF_FACTOR, 0.0f);
    api_.alSource3f(slot->source, AL_POSITION, 0.0f, 0.0f, 0.0f);
    // A buffer is either idle or queued on the source; at the start all are idle.
    slot->idle.assign(slot->buffers.begin(), slot->buffers.end());
    slot->loop = (flags & kFlagLoop) != 0;
    slot->pcm.resize(kStreamBufferFrames * static_cast<std::size_t>(slot->decoder.channels()));
    slot->live = true;
    streams_.push_back(std::move(slot));
    return makeHandle(kStreamTag, streams_.size() - 1);
}

bool OpenAlLibrary::streamFree(Handle stream) {
    std::lock_guard lock(mutex_);
    StreamSlot* slot = streamFor(stream);
    if (slot == nullptr) {
        return false;
    }
    releaseStream(*slot);
    return true;
}

// Tries the handle as a sample channel, then as a stream. The two lookups record no bad handle
// themselves, so the error is set once both have failed.
bool OpenAlLibrary::channelPlay(Handle channel, bool restart) {
    std::lock_guard lock(mutex_);
    if (SampleSlot* slot = channelFor(channel)) {
        ALint state = AL_STOPPED;
        api_.alGetSourcei(slot->source, AL_SOURCE_STATE, &state);
        if (restart && (state == AL_PLAYING || state == AL_PAUSED)) {
            api_.alSourceRewind(slot->source);
        }
        api_.alSourcePlay(slot->source);
        return true;
    }
    if (StreamSlot* slot = streamFor(channel)) {
        // A stream that has not begun or has finished starts from its first frame, whatever
        // `restart` says.
        if (restart || !slot->playing) {
            restartStream(*slot);
        } else {
            api_.alSourcePlay(slot->source);
        }
        return true;
    }
    fail(kErrorHandle);
    return false;
}

// Gives 1 for playing, 3 for paused and 0 for anything else, an unknown handle included.
int OpenAlLibrary::channelIsActive(Handle channel) {
    std::lock_guard lock(mutex_);
    ALuint source = 0;
    if (SampleSlot* slot = channelFor(channel)) {
        source = slot->source;
    } else if (StreamSlot* slot = streamFor(channel)) {
        if (!slot->playing) {
            return 0;
        }
        if (!slot->ended) {
            return 1;  // a stream that ran dry is picked up again by the next refill
        }
        // The file is read to its end but its last buffers may still sound, so the source has the
        // final word.
        source = slot->source;
    } else {
        return 0;
    }
    ALint state = AL_STOPPED;
    api_.alGetSourcei(source, AL_SOURCE_STATE, &state);
    if (state == AL_PLAYING) {
        return 1;
    }
    return state == AL_PAUSED ? 3 : 0;
}

bool OpenAlLibrary::channelSetFlags(Handle channel, std::uint32_t flags) {
    std::lock_guard lock(mutex_);
    const bool loop = (flags & kFlagLoop) != 0;
    if (SampleSlot* slot = channelFor(channel)) {
        api_.alSourcei(slot->source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
        return true;
    }
    if (StreamSlot* slot = streamFor(channel)) {
        // Streams loop in decodeChunk. AL_LOOPING would repeat the few queued buffers and never
        // report one as processed, so nothing new would be decoded.
        slot->loop = loop;
        // A short file may have been read to its end already; looping now carries on from its start.
        if (loop && slot->playing && slot->ended) {
            slot->ended = false;
        }
        return true;
    }
    fail(kErrorHandle);
    return false;
}

// Applies frequency, volume and pan independently; a value out of its range leaves that attribute
// alone and the call still succeeds.
bool OpenAlLibrary::channelSetAttributes(Handle channel, int frequency, int volume, int pan) {
    std::lock_guard lock(mutex_);
    ALuint source = 0;
    int nativeRate = 0;
    bool placed = false;
    if (SampleSlot* slot = channelFor(channel)) {
        source = slot->source;
        nativeRate = slot->nativeRate;
        placed = slot->placed;
    } else if (StreamSlot* slot = streamFor(channel)) {
        source = slot->source;
        nativeRate = slot->decoder.rate();
        // A stereo stream has no position to pan.
        placed = slot->decoder.channels() != 1;
    } else {
        fail(kErrorHandle);
        return false;
    }
    // Pitch is the ratio to the file's own rate: 22050 on a 44100 Hz sound gives 0.5, an octave
    // lower. Zero returns to the native rate.
    if (frequency == 0) {
        api_.alSourcef(source, AL_PITCH, 1.0f);
    } else if (inRange(frequency, 100, 100000) && nativeRate > 0) {
        api_.alSourcef(source, AL_PITCH, static_cast<float>(frequency) / static_cast<float>(nativeRate));
    }
    if (inRange(volume, 0, 100)) {
        api_.alSourcef(source, AL_GAIN, static_cast<float>(volume) / 100.0f);
    }
    // Pan belongs to 2D channels; a 3D channel is where its position says.
    if (!placed && inRange(pan, -100, 100)) {
        applyPan(source, pan);
    }
    return true;
}

// Records the settings for the next apply3D(). Values out of range are passed over one by one, and
// so are distances of zero or less.
bool OpenAlLibrary::channelSet3DAttributes(Handle channel, int mode, float minDistance, float maxDistance,
                                           int insideAngle, int outsideAngle, int outsideVolume) {
    std::lock_guard lock(mutex_);
    SampleSlot* slot = channelFor(channel);
    if (slot == nullptr) {
        fail(kErrorHandle);
        return false;
    }
    if (!slot->placed) {
        fail(kErrorNo3D);
        return false;
    }
    Space& space = slot->space;
    // Mode 1 measures the position from the listener, mode 0 from the world's origin; other values
    // keep the current choice.
    if (mode == 0 || mode == 1) {
        space.relative = mode == 1;
    }
    if (minDistance > 0.0f) {
        space.minDistance = minDistance;
    }
    if (maxDistance > 0.0f) {
        space.maxDistance = maxDistance;
    }
    if (inRange(insideAngle, 0, 360)) {
        space.insideAngle = insideAngle;
    }
    if (inRange(outsideAngle, 0, 360)) {
        space.outsideAngle = outsideAngle;
    }
    if (inRange(outsideVolume, 0, 100)) {
        space.outsideVolume = outsideVolume;
    }
    space.dirty = true;
    return true;
}

bool OpenAlLibrary::channelSet3DPosition(Handle channel, const Vec3* position, const Vec3* orientation,
                                         const Vec3* velocity) {
    std::lock_guard lock(mutex_);
    SampleSlot* slot = channelFor(channel);
    if (slot == nullptr) {
        fail(kErrorHandle);
        return false;
    }
    if (!slot->placed) {
        fail(kErrorNo3D);
        return false;
    }
    (void)orientation;  // every source here sounds the same in all directions
    if (position != nullptr) {
        slot->space.position = *position;
    }
    if (velocity != nullptr) {
        slot->space.velocity = *velocity;
    }
    // Nothing is heard of the move until apply3D(), so several channels and the listener can
    // change together.
    slot->space.dirty = true;
    return true;
}

// Renders the mix into `out` instead of a sound card. The context is stereo, so 512 frames need
// room for 1024 floats.
bool OpenAlLibrary::renderLoopback(float* out, std::size_t frames) {
    std::lock_guard lock(mutex_);
    if (!options_.loopback || !ready() || out == nullptr) {
        return false;
    }
    api_.alcRenderSamplesSOFT(device_, out, static_cast<ALCsizei>(frames));
    return true;
}

// Does one pass of the feeder's work on the calling thread, which keeps streams going when the
// options ask for no feeder.
void OpenAlLibrary::refillStreams() {
    std::lock_guard lock(mutex_);
    if (!ready()) {
        return;
    }
    for (auto& slot : streams_) {
        if (slot->live && slot->playing) {
            refillStream(*slot);
        }
    }
}

// Finds the live slot of a sample handle, or records why there is none. Use the pointer only while
// mutex_ is held, since another call may free the slot or add to the list.
OpenAlLibrary::SampleSlot* OpenAlLibrary::sampleFor(Handle handle) {
    std::size_t index = 0;
    if (!ready()) {
        return nullptr;
    }
    if (!splitHandle(handle, kSampleTag, samples_.size(), index) || !samples_[index].live) {
        fail(kErrorHandle);
        return nullptr;
    }
    return &samples_[index];
}

// Does not report a bad handle, because callers may go on to try it as a stream.
OpenAlLibrary::SampleSlot* OpenAlLibrary::channelFor(Handle handle) {
    std::size_t index = 0;
    if (!ready()) {
        return nullptr;
    }
    if (!splitHandle(handle, kChannelTag, samples_.size(), index) || !samples_[index].live) {
        return nullptr;
    }
    return &samples_[index];
}

OpenAlLibrary::StreamSlot* OpenAlLibrary::streamFor(Handle handle) {
    std::size_t index = 0;
    if (!ready()) {
        return nullptr;
    }
    if (!splitHandle(handle, kStreamTag, streams_.size(), index) || !streams_[index]->live) {
        return nullptr;
    }
    return streams_[index].get();
}

// Puts the source back to the sample's defaults, so that nothing set during an earlier playback
// carries over.
void OpenAlLibrary::resetChannel(SampleSlot& slot) {
    const SampleInfo& info = slot.info;
    api_.alSourcei(slot.source, AL_LOOPING, AL_FALSE);
    api_.alSourcef(slot.source, AL_GAIN, static_cast<float>(info.volume) / 100.0f);
    // The lower bound of 1 rules out a division by zero.
    api_.alSourcef(slot.source, AL_PITCH,
                   static_cast<float>(info.frequency) / static_cast<float>(std::max(slot.nativeRate, 1)));
    if (slot.placed) {
        // Position and velocity return to their initial values as well; the caller places the
        // channel anew.
        slot.space = Space{};
        slot.space.minDistance = info.minDistance;
        slot.space.maxDistance = info.maxDistance;
        slot.space.insideAngle = static_cast<int>(info.insideAngle);
        slot.space.outsideAngle = static_cast<int>(info.outsideAngle);
        slot.space.outsideVolume = static_cast<int>(info.outsideVolume);
        // Sent at once, without waiting for apply3D(), so the source does not keep its former
        // place.
        pushSpace(slot);
    } else {
        api_.alSourcei(slot.source, AL_SOURCE_RELATIVE, AL_TRUE);
        api_.alSourcef(slot.source, AL_ROLLOFF_FACTOR, 0.0f);
        applyPan(slot.source, info.pan);
    }
}

void OpenAlLibrary::applyPan(ALuint source, int pan) {
    // A 2D source sits on the unit circle in front of the listener: -100 hard left, 100 hard right.
    const double angle = static_cast<double>(pan) / 100.0 * (std::numbers::pi / 2.0);
    // OpenAL looks along -z: pan 0 gives (0, 0, -1), pan 50 gives 45 degrees or about (0.71, 0,
    // -0.71), and 100 gives (1, 0, 0). The distance stays 1 throughout.
    api_.alSource3f(source, AL_POSITION, static_cast<float>(std::sin(angle)), 0.0f,
                    static_cast<float>(-std::cos(angle)));
}

void OpenAlLibrary::pushSpace(SampleSlot& slot) {
    const Space& space = slot.space;
    float p[3];
    float v[3];
    toOpenAl(space.position, p);
    toOpenAl(space.velocity, v);
    api_.alSourcei(slot.source, AL_SOURCE_RELATIVE, space.relative ? AL_TRUE : AL_FALSE);
    api_.alSource3f(slot.source, AL_POSITION, p[0], p[1], p[2]);
    api_.alSource3f(slot.source, AL_VELOCITY, v[0], v[1], v[2]);
    api_.alSourcef(slot.source, AL_REFERENCE_DISTANCE, space.minDistance);
    // The maximum may not fall below the reference distance: a minimum of 20 with a maximum of 10
    // sends 20 for both.
    api_.alSourcef(slot.source, AL_MAX_DISTANCE, std::max(space.maxDistance, space.minDistance));
    api_.alSourcef(slot.source, AL_ROLLOFF_FACTOR, rollOff_);
    api_.alSourcef(slot.source, AL_CONE_INNER_ANGLE, static_cast<float>(space.insideAngle));
    api_.alSourcef(slot.source, AL_CONE_OUTER_ANGLE, static_cast<float>(space.outsideAngle));
    api_.alSourcef(slot.source, AL_CONE_OUTER_GAIN, static_cast<float>(space.outsideVolume) / 100.0f);
    slot.space.dirty = false;
}

// Detaches the buffer and deletes the source first, as OpenAL refuses to delete a buffer that a
// source still uses. Zeroed names make a second call do nothing.
void OpenAlLibrary::releaseSample(SampleSlot& slot) {
    if (slot.source != 0) {
        api_.alSourceStop(slot.source);
        api_.alSourcei(slot.source, AL_BUFFER, 0);
        api_.alDeleteSources(1, &slot.source);
    }
    if (slot.buffer != 0) {
        api_.alDeleteBuffers(1, &slot.buffer);
    }
    slot.source = 0;
    slot.buffer = 0;
    slot.live = false;
}

void OpenAlLibrary::releaseStream(StreamSlot& slot) {
    if (slot.source != 0) {
        api_.alSourceStop(slot.source);
        // Releases the whole queue of the stopped source, without which the buffers could not be
        // deleted.
        api_.alSourcei(slot.source, AL_BUFFER, 0);
        api_.alDeleteSources(1, &slot.source);
    }
    for (ALuint& buffer : slot.buffers) {
        if (buffer != 0) {
            api_.alDeleteBuffers(1, &buffer);
            buffer = 0;
        }
    }
    slot.source = 0;
    // The names are gone, so refillStream must not find them here again.
    slot.idle.clear();
    slot.decoder.close();
    slot.live = false;
    slot.playing = false;
}

// Order matters: a source gives up its queue only when stopped, and only then may all buffers be
// listed as idle. Otherwise a buffer could be filled while still queued.
void OpenAlLibrary::restartStream(StreamSlot& slot) {
    api_.alSourceStop(slot.source);
    api_.alSourcei(slot.source, AL_BUFFER, 0);  // unqueues everything of a stopped source
    slot.idle.assign(slot.buffers.begin(), slot.buffers.end());
    slot.decoder.rewind();
    slot.ended = false;
    slot.playing = true;
    // Fills the buffers and starts the source right away, rather than at the feeder's next pass.
    refillStream(slot);
}

// Fills slot.pcm with up to one buffer of frames and returns how many it got. With 1000 frames
// missing and 300 left in the file, a looping stream takes the 300, rewinds and takes 700 from the
// start; one that does not loop returns short and is marked ended.
std::size_t OpenAlLibrary::decodeChunk(StreamSlot& slot) {
    const auto channels = static_cast<std::size_t>(slot.decoder.channels());
    std::size_t filled = 0;
    bool rewound = false;
    while (filled < kStreamBufferFrames) {
        const std::size_t got =
            slot.decoder.read(slot.pcm.data() + filled * channels, kStreamBufferFrames - filled);
        if (got > 0) {
            filled += got;
            // Frames arrived, so the next end of file is a real one and may rewind again; a very
            // short file can loop several times within one buffer.
            rewound = false;
            continue;
        }
        // The loop seam: the first frame follows the last one in the same buffer, so there is no gap.
        // A file that gives nothing right after a rewind would spin forever: end it instead.
        if (!slot.loop || rewound || !slot.decoder.rewind()) {
            slot.ended = true;
            break;
        }
        rewound = true;
    }
    return filled;
}

// Takes back the buffers that have been played, refills and queues the idle ones, then sees to it
// that the source runs. Works on a stream marked as playing.
void OpenAlLibrary::refillStream(StreamSlot& slot) {
    ALint processed = 0;
    api_.alGetSourcei(slot.source, AL_BUFFERS_PROCESSED, &processed);
    for (; processed > 0; --processed) {
        ALuint buffer = 0;
        api_.alSourceUnqueueBuffers(slot.source, 1, &buffer);
        slot.idle.push_back(buffer);
    }
    const auto channels = static_cast<std::size_t>(slot.decoder.channels());
    while (!slot.idle.empty() && !slot.ended) {
        const std::size_t frames = decodeChunk(slot);
        // Nothing decoded: the buffer stays idle instead of being queued empty.
        if (frames == 0) {
            break;
        }
        // Which idle buffer is taken makes no difference, since the sound follows the order of
        // queueing.
        ALuint buffer = slot.idle.back();
        slot.idle.pop_back();
        api_.alBufferData(buffer, slot.format, slot.pcm.data(),
                          static_cast<ALsizei>(frames * channels * sizeof(std::int16_t)),
                          slot.decoder.rate());
        api_.alSourceQueueBuffers(slot.source, 1, &buffer);
    }
    ALint queued = 0;
    ALint state = AL_STOPPED;
    api_.alGetSourcei(slot.source, AL_BUFFERS_QUEUED, &queued);
    api_.alGetSourcei(slot.source, AL_SOURCE_STATE, &state);
    // A source stops by itself when its queue runs out and does not resume when buffers are added.
    // A paused one is left alone.
    if (queued > 0 && state != AL_PLAYING && state != AL_PAUSED) {
        // Starting, or picking up after the queue ran dry.
        api_.alSourcePlay(slot.source);
    } else if (queued == 0 && slot.ended) {
        // The decoder is at its end and the last buffer has come back, so from here
        // channelIsActive reports 0.
        slot.playing = false;
    }
}

// Holds mutex_ except during the wait, which is when other threads get their calls in.
void OpenAlLibrary::feederLoop() {
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        // Returns after one period or as soon as stopFeeder() wakes it; the predicate keeps a
        // stray wake-up from cutting the period short.
        wake_.wait_for(lock, kFeederPeriod, [this] { return stopping_; });
        if (stopping_ || context_ == nullptr) {
            break;
        }
        // Another part of the process may have made its own context current since the last pass.
        if (api_.alcGetCurrentContext() != context_) {
            api_.alcMakeContextCurrent(context_);
        }
        for (auto& slot : streams_) {
            if (slot->live && slot->playing) {
                refillStream(*slot);
            }
        }
    }
}

void OpenAlLibrary::stopFeeder() {
    {
        // The flag changes under the lock so the feeder cannot miss it between its test and its
        // wait. The inner block then frees the mutex, which the feeder needs to finish before the
        // join.
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    // False when no feeder was started or it was joined before, so repeated calls do no harm.
    if (feeder_.joinable()) {
        feeder_.join();
    }
}

}  // namespace audio
