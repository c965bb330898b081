#include "platform/display_watchdog.hpp"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

namespace platform {

DisplayWatchdog::~DisplayWatchdog() {
    stop();
}

bool DisplayWatchdog::watch(int socket, std::function<void()> lastWords) {
    stop();
    int ends[2];
    if (socket < 0 || ::pipe2(ends, O_CLOEXEC) != 0) {
        return false;
    }
    wakeRead_ = ends[0];
    wakeWrite_ = ends[1];
    lastWords_ = std::move(lastWords);
    try {
        thread_ = std::thread([this, socket] { waitForHangUp(socket); });
    } catch (const std::system_error&) {
        stop();
        return false;
    }
    return true;
}

void DisplayWatchdog::stop() {
    if (thread_.joinable()) {
        const char wake = 1;
        while (::write(wakeWrite_, &wake, 1) < 0 && errno == EINTR) {
        }
        thread_.join();
    }
    for (int* end : {&wakeRead_, &wakeWrite_}) {
        if (*end >= 0) {
            ::close(*end);
            *end = -1;
        }
    }
    lastWords_ = nullptr;
}

void DisplayWatchdog::waitForHangUp(int socket) {
    // Only the hang-up is asked for: the connection's data belongs to the main thread's reader.
    pollfd watched[2] = {{socket, POLLRDHUP, 0}, {wakeRead_, POLLIN, 0}};
    for (;;) {
        watched[0].revents = 0;
        watched[1].revents = 0;
        const int ready = ::poll(watched, 2, -1);
        if (ready < 0 && errno == EINTR) {
            continue;
        }
        if (ready < 0 || watched[1].revents != 0) {
            return;
        }
        if ((watched[0].revents & (POLLRDHUP | POLLHUP | POLLERR | POLLNVAL)) != 0) {
            break;
        }
    }
    // Last words may themselves wait on something the stuck main thread holds: they get a
    // deadline, after which the process ends without them.
    std::thread([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(kLastWordsMs));
        ::_exit(1);
    }).detach();
    if (lastWords_) {
        lastWords_();
    }
    ::_exit(1);
}

}  // namespace platform
