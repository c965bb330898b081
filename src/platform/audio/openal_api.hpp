#pragma once

#define AL_NO_PROTOTYPES
#define ALC_NO_PROTOTYPES
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <string>

namespace audio {

// The OpenAL Soft entry points we use, bound by name from a library opened at run time, so that a
// machine without OpenAL simply has no sound.
struct OpenAlApi {
    LPALCOPENDEVICE alcOpenDevice = nullptr;
    LPALCCLOSEDEVICE alcCloseDevice = nullptr;
    LPALCCREATECONTEXT alcCreateContext = nullptr;
    LPALCDESTROYCONTEXT alcDestroyContext = nullptr;
    LPALCMAKECONTEXTCURRENT alcMakeContextCurrent = nullptr;
    LPALCGETCURRENTCONTEXT alcGetCurrentContext = nullptr;
    LPALCGETERROR alcGetError = nullptr;
    LPALCISEXTENSIONPRESENT alcIsExtensionPresent = nullptr;
    LPALCGETPROCADDRESS alcGetProcAddress = nullptr;

    LPALGETERROR alGetError = nullptr;
    LPALGENSOURCES alGenSources = nullptr;
    LPALDELETESOURCES alDeleteSources = nullptr;
    LPALGENBUFFERS alGenBuffers = nullptr;
    LPALDELETEBUFFERS alDeleteBuffers = nullptr;
    LPALBUFFERDATA alBufferData = nullptr;
    LPALSOURCEI alSourcei = nullptr;
    LPALSOURCEF alSourcef = nullptr;
    LPALSOURCE3F alSource3f = nullptr;
    LPALGETSOURCEI alGetSourcei = nullptr;
    LPALSOURCEPLAY alSourcePlay = nullptr;
    LPALSOURCESTOP alSourceStop = nullptr;
    LPALSOURCEREWIND alSourceRewind = nullptr;
    LPALSOURCEQUEUEBUFFERS alSourceQueueBuffers = nullptr;
    LPALSOURCEUNQUEUEBUFFERS alSourceUnqueueBuffers = nullptr;
    LPALLISTENERF alListenerf = nullptr;
    LPALLISTENER3F alListener3f = nullptr;
    LPALLISTENERFV alListenerfv = nullptr;
    LPALGETLISTENERF alGetListenerf = nullptr;
    LPALDISTANCEMODEL alDistanceModel = nullptr;
    LPALDOPPLERFACTOR alDopplerFactor = nullptr;

    // Extension entry points, looked up once a device exists; null when the device lacks them.
    LPALCLOOPBACKOPENDEVICESOFT alcLoopbackOpenDeviceSOFT = nullptr;
    LPALCISRENDERFORMATSUPPORTEDSOFT alcIsRenderFormatSupportedSOFT = nullptr;
    LPALCRENDERSAMPLESSOFT alcRenderSamplesSOFT = nullptr;
    LPALCDEVICEPAUSESOFT alcDevicePauseSOFT = nullptr;
    LPALCDEVICERESUMESOFT alcDeviceResumeSOFT = nullptr;
};

// Opens `libraryName` with dlopen and binds every core entry point. On success `handle` holds the
// dlopen handle; on failure nothing stays open and the api is cleared.
bool bindOpenAl(const std::string& libraryName, OpenAlApi& api, void*& handle);
void unbindOpenAl(OpenAlApi& api, void*& handle);

}  // namespace audio
