#pragma once

#include <sys/resource.h>
#include <unistd.h>
#include <cerrno>

namespace platform {

// Called first on a helper thread that works ahead of the main thread: the thread runs at a lower
// priority, so that on few processors it fills the time the main thread leaves and never holds
// back what the main thread shows. On Linux a thread's nice value is its own; when the value cannot
// be changed, the thread runs as before.
inline void yieldToMainThread() {
    constexpr int kWorkerNice = 5;
    const auto self = static_cast<id_t>(gettid());
    errno = 0;
    const int current = getpriority(PRIO_PROCESS, self);
    if (errno == 0) {
        setpriority(PRIO_PROCESS, self, current + kWorkerNice > 19 ? 19 : current + kWorkerNice);
    }
}

}  // namespace platform
