#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "app/command_line.hpp"
#include "platform/gfx/device.hpp"

namespace app {

// A recording or benchmark run of the saver (--record, --benchmark): its clock, and what happens
// after each presented frame. Inactive for an ordinary run.
class DeveloperRun {
  public:
    static constexpr std::uint32_t kRecordFrames = 25;
    static constexpr std::uint32_t kBenchmarkFrames = 300;

    void configure(const DeveloperSwitches& switches);
    bool active() const { return record_ || benchmark_; }
    bool recording() const { return record_; }
    // The clock reads a fixed step per frame: recordings always, benchmarks given --step-ms.
    bool fixedStep() const { return record_ || fixedStepBenchmark_; }
    bool benchmarking() const { return benchmark_; }
    std::uint32_t framesDone() const { return done_; }
    std::uint32_t stepMs() const { return stepMs_; }
    // The clock a recording shows: a fixed start plus the recorded time, so that two recordings
    // with the same switches are the same to the byte.
    std::string recordedClockText() const;

    // The millisecond clock the frame cycle reads: a recording advances by the fixed step between
    // frames, whatever the frames cost.
    std::uint32_t now() const;
    // A recording's time of the frame it writes next, from 0: frame n stands n steps in.
    std::uint32_t recordedTimeMs() const { return done_ * stepMs_; }
    void beforeFrame();
    // After a frame step that drew; true once the run has all its frames.
    bool afterFrame(gfx::Device& device);
    // The loading screen's first frame is on screen: its stamp (--stamp).
    void loadingShown();
    // The loading screen as it stays on screen while the media load.
    void afterLoading(gfx::Device& device);
    // After every frame step that drew, in any mode: the first one's stamp (--stamp, --benchmark).
    void frameShown();
    // The benchmark's line on standard output.
    void finish();
    // A recording that could not write a picture.
    bool failed() const { return failed_; }

  private:
    bool write(gfx::Device& device, const std::string& path);

    bool record_ = false;
    bool benchmark_ = false;
    bool stamp_ = false;
    bool stampLoading_ = false;
    bool stamped_ = false;
    bool fixedStepBenchmark_ = false;
    std::string directory_;
    std::uint32_t frames_ = 0;
    std::uint32_t stepMs_ = 40;
    std::uint32_t virtualNow_ = 0;
    std::uint32_t done_ = 0;
    bool failed_ = false;
    std::chrono::steady_clock::time_point frameStart_;
    double cpuStart_ = 0.0;
    std::vector<double> frameMs_;
};

}  // namespace app
