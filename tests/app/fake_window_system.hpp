/*
 * Stands in for the desktop in application tests by keeping windows in a vector and feeding events
 * from queues. Each peekEvent call hands out at most one event, trying the script first, then
 * timed arrivals, then due timers, and finally counting an idle poll. Creating a window dispatches
 * its Create event at once, while posted User and Quit events wait at the end of the script.
 * Requests such as timers, drawing and cursor hiding leave text in `calls`, which tests compare
 * literally, so its wording and number order matter.
 */
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "platform/clock.hpp"
#include "platform/timer_table.hpp"
#include "platform/window_system.hpp"

namespace app_test {

// A window system without a desktop: windows are records, events come from a script, and what
// the application asks of it is noted in `calls`. Timers run on the real clock.
class FakeWindowSystem : public platform::WindowSystem {
  public:
    // Records are marked dead rather than erased, so an id stays tied to its record and is not
    // handed out again.
    struct Window {
        platform::WindowId id;
        platform::WindowDesc desc;
        bool iconGiven;
        bool alive;
    };

    std::vector<platform::DisplayInfo> displayList;
    std::vector<Window> windows;
    std::deque<platform::Event> script;
    // Events that arrive on the real clock, each `afterMs` after the one before it was taken (the
    // first after the first poll): input that keeps coming while the application draws and sleeps.
    struct Arrival {
        // With delays of 50 and 30, a first wait starting at 1000 makes the first event due at
        // 1050; if it is taken at 1060, the second is due at 1090.
        std::uint32_t afterMs;
        platform::Event event;
    };
    std::deque<Arrival> arrivals;
    std::vector<std::string> calls;
    std::vector<platform::Image> drawn;
    // When set, createWindow returns kNoWindow and leaves neither a record nor a Create event.
    bool refuseWindows = false;
    bool cursorHidden = false;
    // After this many empty polls in a row the fake closes the main window, so that a run whose
    // script forgot its end cannot hang the test.
    int idleLimit = 2000;
    int idlePolls = 0;

    std::vector<platform::DisplayInfo> displays(std::size_t limit) override {
        std::vector<platform::DisplayInfo> out = displayList;
        if (out.size() > limit) {
            out.resize(limit);
        }
        return out;
    }

    platform::WindowId createWindow(const platform::WindowDesc& desc) override {
        // A child window needs a parent, so a child with parent 0 is refused as well.
        if (refuseWindows || (desc.style == platform::WindowStyle::Child && desc.parent == 0)) {
            return platform::kNoWindow;
        }
        // Ids are the position in the vector plus one, which makes the first window 1 and keeps 0
        // free for "no parent".
        const platform::WindowId id = static_cast<platform::WindowId>(windows.size() + 1);
        windows.push_back(Window{id, desc, desc.icon != nullptr, true});
        // Only the fact that an icon was given is kept; the pointer is cleared so the record does
        // not depend on how long the caller's icon lives.
        windows.back().desc.icon = nullptr;
        // The handler runs before the caller has received the id, but the record is already
        // stored, so isWindow and clientSize answer for it during Create.
        dispatch(platform::Event{platform::EventKind::Create, id, 0});
        return id;
    }

    void destroyWindow(platform::WindowId window) override {
        calls.push_back("destroy " + std::to_string(window));
        for (Window& w : windows) {
            // Windows owned by the destroyed one die with it. No Destroy event is sent from here.
            if (w.id == window || w.desc.owner == window) {
                w.alive = false;
            }
        }
    }

    bool isWindow(platform::WindowId window) const override {
        for (const Window& w : windows) {
            if (w.id == window) {
                return w.alive;
            }
        }
        return false;
    }

    // The size comes from the rectangle asked for at creation. For an unknown id the outputs are
    // left untouched.
    bool clientSize(platform::WindowId window, int& width, int& height) const override {
        for (const Window& w : windows) {
            if (w.id == window) {
                width = w.desc.rect.width();
                height = w.desc.rect.height();
                return true;
            }
        }
        return false;
    }

    bool peekEvent(platform::Event& out) override {
        if (!script.empty()) {
            out = script.front();
            script.pop_front();
            idlePolls = 0;
            return true;
        }
        const std::uint32_t now = platform::timeGetTime();
        // The first wait starts at the first poll that finds the script empty, not when the fake
        // is built.
        if (!arrivalsStarted_) {
            arrivalsStarted_ = true;
            arrivalStart_ = now;
        }
        // Unsigned subtraction keeps the elapsed time right even when the 32-bit millisecond clock
        // wraps round to zero.
        if (!arrivals.empty() && now - arrivalStart_ >= arrivals.front().afterMs) {
            out = arrivals.front().event;
            arrivals.pop_front();
            arrivalStart_ = now;
            idlePolls = 0;
            return true;
        }
        // A timer event does not reset idlePolls, so a run kept busy by timers alone still reaches
        // the idle limit.
        if (timers.takeDue(now, out)) {
            return true;
        }
        if (++idlePolls >= idleLimit) {
            idlePolls = 0;
            // Window 1 is the first one created. The counter starts again, so if the application
            // ignores this Close, another follows after the next idleLimit idle polls.
            out = platform::Event{platform::EventKind::Close, 1, 0};
            calls.push_back("idle close");
            return true;
        }
        return false;
    }

    void postUser(platform::WindowId window) override {
        script.push_back(platform::Event{platform::EventKind::User, window, 0});
    }
    void postQuit() override { script.push_back(platform::Event{platform::EventKind::Quit, 0, 0}); }

    void setTimer(platform::WindowId window, std::uint32_t id, std::uint32_t periodMs) override {
        calls.push_back("setTimer " + std::to_string(window) + " " + std::to_string(id) + " " +
                        std::to_string(periodMs));
        timers.set(window, id, periodMs, platform::timeGetTime());
    }
    void killTimer(platform::WindowId window, std::uint32_t id) override {
        calls.push_back("killTimer " + std::to_string(window) + " " + std::to_string(id));
        timers.kill(window, id);
    }
    void hideCursor() override {
        cursorHidden = true;
        calls.push_back("hideCursor");
    }
    platform::EventResult defaultHandling(const platform::Event& event) override {
        // Default handling of SetCursor brings the cursor back, so a handler that wants it hidden
        // must answer the event itself.
        if (event.kind == platform::EventKind::SetCursor) {
            cursorHidden = false;
        }
        calls.push_back("default");
        return 0;
    }
    void drawImage(platform::WindowId window, const platform::Image& image, int x, int y) override {
        calls.push_back("draw " + std::to_string(window) + " at " + std::to_string(x) + "," +
                        std::to_string(y));
        drawn.push_back(image);
    }
    SDL_Window* sdlWindow(platform::WindowId) const override { return nullptr; }

    platform::TimerTable timers;

  private:
    // A separate flag is needed because 0 can be a genuine clock reading and cannot mean "not
    // started".
    bool arrivalsStarted_ = false;
    std::uint32_t arrivalStart_ = 0;
};

}  // namespace app_test
