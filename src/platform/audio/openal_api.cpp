#include "platform/audio/openal_api.hpp"

#include <dlfcn.h>

#include <cstdlib>

namespace audio {
namespace {

// What ALSA calls with every error it meets; here it says nothing.
void silentAlsaError(const char*, int, const char*, int, const char*, ...) {}

// Without a sound device OpenAL Soft and ALSA explain themselves on standard error in many lines
// at every start; the saver says once that sound is off instead. A log level the user set wins.
// ALSA is loaded first and kept, so that OpenAL's own load of it gets the same, quiet, instance.
void quietenAudioLibraries() {
    ::setenv("ALSOFT_LOGLEVEL", "0", 0);
    using ErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetErrorHandler = int (*)(ErrorHandler);
    static void* const alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
    if (alsa != nullptr) {
        if (auto set = reinterpret_cast<SetErrorHandler>(dlsym(alsa, "snd_lib_error_set_handler"))) {
            set(silentAlsaError);
        }
    }
}

template <typename Fn>
bool bindOne(void* handle, const char* name, Fn& fn) {
    fn = reinterpret_cast<Fn>(dlsym(handle, name));
    return fn != nullptr;
}

}  // namespace

bool bindOpenAl(const std::string& libraryName, OpenAlApi& api, void*& handle) {
    api = OpenAlApi{};
    handle = nullptr;
    if (libraryName.empty()) {
        return false;
    }
    quietenAudioLibraries();
    void* lib = dlopen(libraryName.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (lib == nullptr) {
        return false;
    }
    bool ok = true;
    ok &= bindOne(lib, "alcOpenDevice", api.alcOpenDevice);
    ok &= bindOne(lib, "alcCloseDevice", api.alcCloseDevice);
    ok &= bindOne(lib, "alcCreateContext", api.alcCreateContext);
    ok &= bindOne(lib, "alcDestroyContext", api.alcDestroyContext);
    ok &= bindOne(lib, "alcMakeContextCurrent", api.alcMakeContextCurrent);
    ok &= bindOne(lib, "alcGetCurrentContext", api.alcGetCurrentContext);
    ok &= bindOne(lib, "alcGetError", api.alcGetError);
    ok &= bindOne(lib, "alcIsExtensionPresent", api.alcIsExtensionPresent);
    ok &= bindOne(lib, "alcGetProcAddress", api.alcGetProcAddress);
    ok &= bindOne(lib, "alGetError", api.alGetError);
    ok &= bindOne(lib, "alGenSources", api.alGenSources);
    ok &= bindOne(lib, "alDeleteSources", api.alDeleteSources);
    ok &= bindOne(lib, "alGenBuffers", api.alGenBuffers);
    ok &= bindOne(lib, "alDeleteBuffers", api.alDeleteBuffers);
    ok &= bindOne(lib, "alBufferData", api.alBufferData);
    ok &= bindOne(lib, "alSourcei", api.alSourcei);
    ok &= bindOne(lib, "alSourcef", api.alSourcef);
    ok &= bindOne(lib, "alSource3f", api.alSource3f);
    ok &= bindOne(lib, "alGetSourcei", api.alGetSourcei);
    ok &= bindOne(lib, "alSourcePlay", api.alSourcePlay);
    ok &= bindOne(lib, "alSourceStop", api.alSourceStop);
    ok &= bindOne(lib, "alSourceRewind", api.alSourceRewind);
    ok &= bindOne(lib, "alSourceQueueBuffers", api.alSourceQueueBuffers);
    ok &= bindOne(lib, "alSourceUnqueueBuffers", api.alSourceUnqueueBuffers);
    ok &= bindOne(lib, "alListenerf", api.alListenerf);
    ok &= bindOne(lib, "alListener3f", api.alListener3f);
    ok &= bindOne(lib, "alListenerfv", api.alListenerfv);
    ok &= bindOne(lib, "alGetListenerf", api.alGetListenerf);
    ok &= bindOne(lib, "alDistanceModel", api.alDistanceModel);
    ok &= bindOne(lib, "alDopplerFactor", api.alDopplerFactor);
    if (!ok) {
        dlclose(lib);
        api = OpenAlApi{};
        return false;
    }
    handle = lib;
    return true;
}

void unbindOpenAl(OpenAlApi& api, void*& handle) {
    if (handle != nullptr) {
        dlclose(handle);
    }
    handle = nullptr;
    api = OpenAlApi{};
}

}  // namespace audio
