/*
 * Hands each message box to one process-wide sink: the one installed through `setMessageBoxSink`,
 * or a desktop sink built on first use when none is. The desktop sink tries SDL first and falls
 * back to standard error, so the text still comes out when no box can appear. The installed sink
 * is not owned here, so it has to stay alive until another replaces it.
 */
#include "platform/message_box.hpp"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace platform {
namespace {

MessageBoxSink*& currentSink() {
    static MessageBoxSink* sink = nullptr;
    return sink;
}

DesktopMessageBoxes& desktopSink() {
    static DesktopMessageBoxes sink;
    return sink;
}

bool haveDisplay() {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    // A variable that is set but empty counts as no display.
    return (x11 != nullptr && x11[0] != '\0') || (wayland != nullptr && wayland[0] != '\0');
}

}  // namespace

void DesktopMessageBoxes::show(std::string_view text, std::string_view caption, MessageBoxIcon icon,
                               SDL_Window* owner) {
    // SDL and fprintf need NUL-terminated text, which a string_view does not promise.
    const std::string body(text);
    const std::string title(caption);
    if (haveDisplay()) {
        Uint32 flags = 0;
        if (icon == MessageBoxIcon::Error) {
            flags = SDL_MESSAGEBOX_ERROR;
        } else if (icon == MessageBoxIcon::Warning) {
            flags = SDL_MESSAGEBOX_WARNING;
        }
        // SDL returns 0 on success; after a failure the text goes to standard error below.
        if (SDL_ShowSimpleMessageBox(flags, title.c_str(), body.c_str(), owner) == 0) {
            return;
        }
    }
    StandardErrorMessageBoxes().show(text, caption, icon, owner);
}

void StandardErrorMessageBoxes::show(std::string_view text, std::string_view caption, MessageBoxIcon,
                                     SDL_Window*) {
    const std::string body(text);
    const std::string title(caption);
    if (title.empty()) {
        std::fprintf(stderr, "%s\n", body.c_str());
    } else {
        std::fprintf(stderr, "%s: %s\n", title.c_str(), body.c_str());
    }
}

void showMessageBox(std::string_view text, std::string_view caption, MessageBoxIcon icon, SDL_Window* owner) {
    MessageBoxSink* sink = currentSink();
    (sink != nullptr ? *sink : static_cast<MessageBoxSink&>(desktopSink())).show(text, caption, icon, owner);
}

MessageBoxSink* setMessageBoxSink(MessageBoxSink* sink) {
    MessageBoxSink* previous = currentSink();
    currentSink() = sink;
    return previous;
}

}  // namespace platform
