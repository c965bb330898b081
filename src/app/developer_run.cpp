#include "app/developer_run.hpp"

#include <cstdio>
#include <filesystem>

#include "platform/clock.hpp"
#include "platform/image/png_writer.hpp"
#include "render/frame_statistics.hpp"

namespace app {

void DeveloperRun::configure(const DeveloperSwitches& switches) {
    record_ = switches.record;
    benchmark_ = switches.benchmark && !switches.record;
    directory_ = switches.recordDirectory;
    stepMs_ = switches.stepMs;
    frames_ = switches.frames != 0 ? switches.frames : (record_ ? kRecordFrames : kBenchmarkFrames);
    virtualNow_ = platform::timeGetTime();
    if (record_) {
        std::error_code error;
        std::filesystem::create_directories(directory_, error);
    }
}

std::uint32_t DeveloperRun::now() const {
    return record_ ? virtualNow_ : platform::timeGetTime();
}

void DeveloperRun::beforeFrame() {
    if (record_) {
        virtualNow_ += stepMs_;
    }
    if (benchmark_) {
        if (done_ == 0) {
            cpuStart_ = render::processCpuMs();
        }
        frameStart_ = std::chrono::steady_clock::now();
    }
}

bool DeveloperRun::write(gfx::Device& device, const std::string& path) {
    gfx::FrontBufferCopy frame;
    if (gfx::failed(device.getFrontBuffer(frame)) ||
        !image::writePngArgb(path, frame.width, frame.height, frame.pixels, false)) {
        std::fprintf(stderr, "gravemoor: cannot write %s\n", path.c_str());
        failed_ = true;
        return false;
    }
    return true;
}

void DeveloperRun::afterLoading(gfx::Device& device) {
    if (record_) {
        write(device, (std::filesystem::path(directory_) / "loading.png").string());
    }
}

bool DeveloperRun::afterFrame(gfx::Device& device) {
    if (record_) {
        if (!write(device, render::framePath(directory_, done_))) {
            return true;
        }
    }
    if (benchmark_) {
        frameMs_.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - frameStart_)
                .count());
        if (done_ == 0) {
            // What the start-up benchmark waits for: the first frame after loading is on screen.
            std::printf("first-frame\n");
            std::fflush(stdout);
        }
    }
    ++done_;
    return done_ >= frames_;
}

void DeveloperRun::finish() {
    if (benchmark_) {
        const double cpu = render::processCpuMs() - cpuStart_;
        std::printf("%s\n", render::benchmarkLine(render::summarise(frameMs_, cpu)).c_str());
        std::fflush(stdout);
    }
}

}  // namespace app
