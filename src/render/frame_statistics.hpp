#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace render {

// Frame times of a benchmark run and the process time they cost.
struct FrameStatistics {
    std::size_t frames = 0;
    double meanMs = 0.0;
    double medianMs = 0.0;
    double p95Ms = 0.0;
    double cpuMsPerFrame = 0.0;
};

// The 95th percentile is the nearest-rank one; `cpuMs` is the process's CPU time over the frames.
FrameStatistics summarise(std::vector<double> frameMs, double cpuMs);

// "frames 300 mean 4.10 ms median 4.02 ms p95 4.80 ms cpu 1.20 ms/frame".
std::string benchmarkLine(const FrameStatistics& s);

// The process's CPU time so far (user and system), in milliseconds.
double processCpuMs();

// The most memory the process has held resident so far, in MB of 10^6 bytes.
double peakResidentMb();

// "frame_0042.png" under `directory`.
std::string framePath(const std::string& directory, std::uint32_t index);

}  // namespace render
