// Reading a settings file of 1 MiB (the most the reader takes) through the saver's settings store:
// short lines of distinct values in one key, lines of distinct keys, and comment lines. Each must
// read in time linear in its size.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/saver_settings.hpp"

namespace {

constexpr std::size_t kFileSize = 1 << 20;
constexpr const char* kKey = "[HKEY_CURRENT_USER\\Software\\Velkaro Studio\\Gravemoor 3D Screensaver]\n";

enum class Shape { Values, Keys, Comments };

std::string settingsText(Shape shape) {
    std::string text = std::string("REGEDIT4\n\n") + kKey + "\"ShowFPS\"=dword:00000002\n";
    for (std::size_t i = 0; text.size() < kFileSize - 64; ++i) {
        char line[64];
        if (shape == Shape::Values) {
            std::snprintf(line, sizeof line, "\"v%zx\"=dword:1\n", i);
        } else if (shape == Shape::Keys) {
            std::snprintf(line, sizeof line, "[k%zx]\n", i);
        } else {
            std::snprintf(line, sizeof line, ";%zx\n", i);
        }
        text += line;
    }
    return text;
}

void readSettingsFile(benchmark::State& state) {
    const Shape shape = static_cast<Shape>(state.range(0));
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("gravemoor-bench-settings-" + std::to_string(::getpid()));
    std::ofstream(path, std::ios::binary) << settingsText(shape);
    for (auto _ : state) {
        app::SaverSettings settings;
        app::readSettings(path.string(), settings);
        benchmark::DoNotOptimize(settings);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(std::filesystem::file_size(path)));
    std::filesystem::remove(path);
}

BENCHMARK(readSettingsFile)->Arg(0)->Arg(1)->Arg(2)->ArgName("shape")->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
