/*
 * Drives a recording or a benchmark: it supplies the clock, counts the frames, writes the pictures
 * and gathers the timings. configure comes first, beforeFrame and afterFrame then bracket each
 * frame, and finish prints the benchmark's result. They share done_, which numbers the pictures,
 * gives the recorded time and ends the run. Recording outranks benchmarking, so the two are not
 * active together.
 */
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
    stamp_ = switches.stamp || benchmark_;
    stampLoading_ = switches.stamp;
    directory_ = switches.recordDirectory;
    stepMs_ = switches.stepMs;
    fixedStepBenchmark_ = benchmark_ && switches.stepGiven;
    // Zero stands for "not given" and selects 25 frames for a recording, otherwise 300.
    frames_ = switches.frames != 0 ? switches.frames : (record_ ? kRecordFrames : kBenchmarkFrames);
    virtualNow_ = platform::timeGetTime();
    if (record_) {
        // The error is not looked at here; a folder that could not be made shows up when the first
        // picture fails to write.
        std::error_code error;
        std::filesystem::create_directories(directory_, error);
    }
}

std::uint32_t DeveloperRun::now() const {
    return fixedStep() ? virtualNow_ : platform::timeGetTime();
}

std::string DeveloperRun::recordedClockText() const {
    constexpr std::uint64_t kStartSeconds = 23 * 3600 + 57 * 60;  // a few minutes before midnight
    // The start is 86220 seconds into the day. After 180000 ms the sum is 86400, which the
    // remainder turns into 00:00:00.
    const std::uint64_t s = (kStartSeconds + std::uint64_t{recordedTimeMs()} / 1000) % 86400;
    char text[16];
    std::snprintf(text, sizeof text, "%02u:%02u:%02u", static_cast<unsigned>(s / 3600),
                  static_cast<unsigned>(s / 60 % 60), static_cast<unsigned>(s % 60));
    return text;
}

void DeveloperRun::beforeFrame() {
    if (fixedStep()) {
        virtualNow_ += stepMs_;
    }
    if (benchmark_) {
        // The processor time starts at the first frame, so loading is not charged to the
        // benchmark.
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

namespace {

void stampLine(const char* line) {
    std::printf("%s\n", line);
    // Output into a pipe is buffered in blocks; without the flush a waiting program would see the
    // stamp late.
    std::fflush(stdout);
}

}  // namespace

void DeveloperRun::afterLoading(gfx::Device& device) {
    if (record_) {
        write(device, (std::filesystem::path(directory_) / "loading.png").string());
    }
}

void DeveloperRun::loadingShown() {
    if (stampLoading_) {
        stampLine("loading-frame");
    }
}

void DeveloperRun::frameShown() {
    // What the start-up benchmarks wait for: the first frame after loading is on screen.
    if (stamp_ && !stamped_) {
        stamped_ = true;
        stampLine("first-frame");
    }
}

bool DeveloperRun::afterFrame(gfx::Device& device) {
    if (record_) {
        // Written before done_ is raised, so the pictures count from 0. A failed write ends the
        // run early, and failed() tells that from a complete one.
        if (!write(device, render::framePath(directory_, done_))) {
            return true;
        }
    }
    if (benchmark_) {
        frameMs_.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - frameStart_)
                .count());
    }
    ++done_;
    return done_ >= frames_;
}

void DeveloperRun::finish() {
    if (benchmark_) {
        const double cpu = render::processCpuMs() - cpuStart_;
        std::printf("peak resident %.1f MB\n", render::peakResidentMb());
        std::printf("%s\n", render::benchmarkLine(render::summarise(frameMs_, cpu)).c_str());
        std::fflush(stdout);
    }
}

}  // namespace app
