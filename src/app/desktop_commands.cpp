/*
 * Matches the arguments against a small table of commands and composes the version, help and
 * unknown-option texts. Nothing here prints or exits: the caller gets a value or a string and acts
 * on it. The help is laid out by switchHelpLines, the same function that formats the developer
 * switches and the host options, so the columns of all three agree.
 */
#include "app/desktop_commands.hpp"

#include "app/command_line.hpp"

namespace app {
namespace {

struct CommandRow {
    std::string_view name;
    DesktopCommand command;
};

constexpr CommandRow kCommands[] = {
    {"-h", DesktopCommand::Help},
    {"-help", DesktopCommand::Help},
    {"--help", DesktopCommand::Help},
    {"--version", DesktopCommand::Version},
    {"--add-to-xscreensaver", DesktopCommand::AddToXScreenSaver},
    {"--remove-from-xscreensaver", DesktopCommand::RemoveFromXScreenSaver},
};

}  // namespace

// Argument order decides, not table order: with "--version -h" the result is Version. Names must
// match exactly and in full, so "--help=1" is passed over.
DesktopCommand findDesktopCommand(const std::vector<std::string>& args) {
    for (std::size_t i = 1; i < args.size(); ++i) {
        for (const CommandRow& row : kCommands) {
            if (args[i] == row.name) {
                return row.command;
            }
        }
    }
    return DesktopCommand::None;
}

std::string versionText() {
    // The two literals are joined at compile time, so GRAVEMOOR_VERSION must be a macro that
    // expands to a string literal.
    return "gravemoor " GRAVEMOOR_VERSION;
}

std::string modesHelp() {
    std::string text = "Usage: gravemoor [MODE] [OPTIONS]\n\nModes, with / or -:\n";
    text += switchHelpLines("/s", "", "the saver, full screen on every display (any other letter too)");
    text += switchHelpLines("/t", "", "the saver in a window, to try it out");
    text += switchHelpLines("/p", "ID", "the preview, drawn into the window ID");
    text += switchHelpLines("/c, --config", "", "the settings dialog");
    text += switchHelpLines("/a", "", "the password change (nothing to do on Linux)");
    text += switchHelpLines("(none)", "", "the settings dialog");
    text += "\nCommands:\n";
    text += switchHelpLines("-h, --help", "", "this text");
    text += switchHelpLines("--version", "", "the version");
    text += switchHelpLines("--add-to-xscreensaver", "",
                            "add the saver to your XScreenSaver list (~/.xscreensaver)");
    text += switchHelpLines("--remove-from-xscreensaver", "", "take it out of that list again");
    text += "\n";
    return text;
}

std::string unknownSwitchText(std::string_view name) {
    return "gravemoor: unknown option " + std::string(name) + " (gravemoor --help lists them)";
}

}  // namespace app
