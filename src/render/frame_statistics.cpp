/*
 * Turns a run's frame times into summary figures and a printable line, reads the process's CPU
 * time and peak memory from the system, and builds numbered picture file names.
 */
#include "render/frame_statistics.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>

#include <sys/resource.h>
#include <numeric>

namespace render {

FrameStatistics summarise(std::vector<double> frameMs, double cpuMs) {
    FrameStatistics s;
    s.frames = frameMs.size();
    // Returning here leaves all figures at zero and keeps the divisions by the frame count below
    // from dividing by zero.
    if (frameMs.empty()) {
        return s;
    }
    // The median and percentile index into sorted times; `frameMs` is a copy, so the caller's
    // order is untouched.
    std::sort(frameMs.begin(), frameMs.end());
    s.meanMs = std::accumulate(frameMs.begin(), frameMs.end(), 0.0) / static_cast<double>(frameMs.size());
    const std::size_t n = frameMs.size();
    s.medianMs = n % 2 == 1 ? frameMs[n / 2] : (frameMs[n / 2 - 1] + frameMs[n / 2]) / 2.0;
    // The rank counts from 1: 10 frames give ceil(9.5) = 10, hence index 9, the longest frame.
    const auto rank = static_cast<std::size_t>(std::ceil(0.95 * static_cast<double>(n)));
    s.p95Ms = frameMs[std::min(n, std::max<std::size_t>(rank, 1)) - 1];
    s.cpuMsPerFrame = cpuMs / static_cast<double>(n);
    return s;
}

std::string benchmarkLine(const FrameStatistics& s) {
    char text[160];
    std::snprintf(text, sizeof text, "frames %zu mean %.2f ms median %.2f ms p95 %.2f ms cpu %.2f ms/frame",
                  s.frames, s.meanMs, s.medianMs, s.p95Ms, s.cpuMsPerFrame);
    return text;
}

double processCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_nsec) / 1e6;
}

double peakResidentMb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) * 1024.0 / 1e6;  // ru_maxrss is in KiB
}

std::string framePath(const std::string& directory, std::uint32_t index) {
    char name[32];
    std::snprintf(name, sizeof name, "frame_%04u.png", index);
    // An empty directory gives the bare name, with no slash that would point at the root.
    return directory.empty() || directory.back() == '/' ? directory + name : directory + "/" + name;
}

}  // namespace render
