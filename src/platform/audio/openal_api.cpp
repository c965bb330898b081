#include "platform/audio/openal_api.hpp"

#include <dlfcn.h>

namespace audio {
namespace {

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
