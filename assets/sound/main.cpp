// gravemoor-sounds: synthesises the saver's sound effects and music and writes their files.
//
//   gravemoor-sounds --sfx DIR --music FILE [--wav DIR]
//
// --sfx DIR writes DIR/SFX/<name> for every effect (DIR is the staging folder of archive 453),
// --music FILE writes the music loop, --wav DIR also leaves plain WAV copies for listening.
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "assets/sound/encoders.hpp"
#include "assets/sound/sound_set.hpp"

namespace {

using namespace assets::sound;

// Success is read from the error code, because create_directories also returns false when the
// folder already exists, which is fine here.
bool makeFolder(const std::string& path) {
    std::error_code error;
    std::filesystem::create_directories(path, error);
    return !error;
}

// Encodes fully in memory before the target is opened, so a sound that fails to encode leaves an
// existing file untouched. An empty wavDir means no listening copy.
bool emit(const ShippedSound& sound, const std::string& target, const std::string& wavDir) {
    std::vector<std::uint8_t> bytes;
    if (!encode(sound, bytes) || !writeFile(target, bytes)) {
        std::fprintf(stderr, "gravemoor-sounds: cannot write %s\n", target.c_str());
        return false;
    }
    if (!wavDir.empty()) {
        // "SFX/Wolf1.ogg" becomes "Wolf1.ogg" and then "Wolf1.wav". Without a slash, npos + 1
        // wraps to 0 and the whole path is kept.
        std::string name = sound.path.substr(sound.path.find_last_of('/') + 1);
        name = name.substr(0, name.find_last_of('.')) + ".wav";
        if (!writeFile(wavDir + "/" + name, wavBytes(sound))) {
            std::fprintf(stderr, "gravemoor-sounds: cannot write %s/%s\n", wavDir.c_str(), name.c_str());
            return false;
        }
    }
    return true;
}

}  // namespace

// Exits with 0 on success or help, 1 when a folder or file cannot be made, and 2 for a bad command
// line.
int main(int argc, char** argv) {
    std::string sfxDir, musicFile, wavDir;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::fputs("usage: gravemoor-sounds --sfx DIR --music FILE [--wav DIR]\n", stdout);
            return 0;
        }
        // A switch in last place has no value and falls through to the error. A repeated switch
        // keeps its last value.
        if ((arg == "--sfx" || arg == "--music" || arg == "--wav") && i + 1 < argc) {
            (arg == "--sfx" ? sfxDir : arg == "--music" ? musicFile : wavDir) = argv[++i];
        } else {
            std::fprintf(
                stderr,
                "gravemoor-sounds: %s %s\nusage: gravemoor-sounds --sfx DIR --music FILE [--wav DIR]\n",
                arg.rfind("-", 0) == 0 ? "unknown switch or missing value:" : "unexpected", arg.c_str());
            return 2;
        }
    }
    // --wav alone is not enough, since copies are only made beside a sound that is being written.
    if (sfxDir.empty() && musicFile.empty()) {
        std::fprintf(stderr, "usage: gravemoor-sounds --sfx DIR --music FILE [--wav DIR]\n");
        return 2;
    }
    if (!wavDir.empty() && !makeFolder(wavDir)) {
        std::fprintf(stderr, "gravemoor-sounds: cannot create %s\n", wavDir.c_str());
        return 1;
    }
    if (!sfxDir.empty()) {
        if (!makeFolder(sfxDir + "/SFX")) {
            std::fprintf(stderr, "gravemoor-sounds: cannot create %s/SFX\n", sfxDir.c_str());
            return 1;
        }
        // The first failure ends the run, leaving the files already written in place.
        for (const ShippedSound& effect : makeEffects()) {
            if (!emit(effect, sfxDir + "/" + effect.path, wavDir)) {
                return 1;
            }
        }
    }
    // The music is synthesised only when asked for, and no folder is created for its file.
    if (!musicFile.empty() && !emit(makeMusic(), musicFile, wavDir)) {
        return 1;
    }
    return 0;
}
