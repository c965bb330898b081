/*
 * Hands each message box to the installed sink, or to standard error while none is installed.
 */
#include "platform/message_box.hpp"

#include <cstdio>
#include <string>

namespace platform {
namespace {

// A static inside a function exists from its first use, so boxes work even during static
// initialisation elsewhere.
MessageBoxSink*& currentSink() {
    static MessageBoxSink* sink = nullptr;
    return sink;
}

StandardErrorMessageBoxes& fallbackSink() {
    static StandardErrorMessageBoxes sink;
    return sink;
}

}  // namespace

void StandardErrorMessageBoxes::show(std::string_view text, std::string_view caption, MessageBoxIcon,
                                     SDL_Window*) {
    // A string_view need not end in a null character, which %s relies on, hence the copies.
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
    (sink != nullptr ? *sink : static_cast<MessageBoxSink&>(fallbackSink())).show(text, caption, icon, owner);
}

// The sink is not owned and must outlive its installation; null brings back standard error.
MessageBoxSink* setMessageBoxSink(MessageBoxSink* sink) {
    MessageBoxSink* previous = currentSink();
    currentSink() = sink;
    return previous;
}

}  // namespace platform
