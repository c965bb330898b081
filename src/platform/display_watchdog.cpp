#include "platform/display_watchdog.hpp"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <mutex>

namespace platform {
namespace {

std::mutex wordsMutex;
std::function<void()> wordsOfTheWatch;
std::atomic<bool> ending{false};

void setWords(std::function<void()> words) {
    const std::lock_guard<std::mutex> hold(wordsMutex);
    wordsOfTheWatch = std::move(words);
}

}  // namespace

void endForLostDisplay() {
    if (ending.exchange(true)) {
        // The other side is saying the last words; it ends the process, at the latest at its deadline.
        std::this_thread::sleep_for(std::chrono::milliseconds(DisplayWatchdog::kLastWordsMs + 100));
        ::_exit(1);
    }
    // Last words may themselves wait on something a stuck main thread holds: they get a deadline,
    // after which the process ends without them.
    std::thread([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(DisplayWatchdog::kLastWordsMs));
        ::_exit(1);
    }).detach();
    std::function<void()> words;
    {
        const std::lock_guard<std::mutex> hold(wordsMutex);
        words = wordsOfTheWatch;
    }
    if (words) {
        words();
    }
    ::_exit(1);
}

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
    setWords(std::move(lastWords));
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
    setWords(nullptr);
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
    endForLostDisplay();
}

}  // namespace platform
