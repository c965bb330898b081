#pragma once

#include <string>
#include <string_view>
#include <vector>

struct SDL_Window;

namespace platform {

enum class MessageBoxIcon { None, Warning, Error };

// Where the system's message boxes go. Every box of the saver is shown through `showMessageBox`,
// so a headless run reports on standard error and a test records instead of blocking on a box
// nobody can press.
class MessageBoxSink {
  public:
    virtual ~MessageBoxSink() = default;
    // Texts are UTF-8. Returns once the box was dismissed (or reported).
    virtual void show(std::string_view text, std::string_view caption, MessageBoxIcon icon,
                      SDL_Window* owner) = 0;
};

// Writes every box to standard error as "Caption: text". Boxes go here until the application
// installs the desktop's own.
class StandardErrorMessageBoxes : public MessageBoxSink {
  public:
    void show(std::string_view text, std::string_view caption, MessageBoxIcon icon,
              SDL_Window* owner) override;
};

// Keeps every box instead of showing it.
class RecordingMessageBoxes : public MessageBoxSink {
  public:
    struct Shown {
        std::string text;
        std::string caption;
        MessageBoxIcon icon;
        bool owned;
    };
    void show(std::string_view text, std::string_view caption, MessageBoxIcon icon,
              SDL_Window* owner) override {
        shown.push_back(Shown{std::string(text), std::string(caption), icon, owner != nullptr});
    }
    std::vector<Shown> shown;
};

void showMessageBox(std::string_view text, std::string_view caption, MessageBoxIcon icon,
                    SDL_Window* owner = nullptr);

// Routes every box to `sink` (null: back to the desktop) and returns the previous sink.
MessageBoxSink* setMessageBoxSink(MessageBoxSink* sink);

// Installs a sink for the life of the object.
class ScopedMessageBoxSink {
  public:
    explicit ScopedMessageBoxSink(MessageBoxSink& sink) : previous_(setMessageBoxSink(&sink)) {}
    ~ScopedMessageBoxSink() { setMessageBoxSink(previous_); }
    ScopedMessageBoxSink(const ScopedMessageBoxSink&) = delete;
    ScopedMessageBoxSink& operator=(const ScopedMessageBoxSink&) = delete;

  private:
    MessageBoxSink* previous_;
};

}  // namespace platform
