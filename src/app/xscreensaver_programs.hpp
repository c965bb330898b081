#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace app {

// XScreenSaver's list of hacks is the `programs` resource: in the user's ~/.xscreensaver as
// "programs:", in the system's app-defaults as "*programs:", one entry per "\n" of the value and
// the value continued over lines that end in a backslash. An entry is [-][VISUAL:] ["Name"] COMMAND;
// "selected:" counts entries from 0. These edits touch only the lines they must.

// The entry we add, as xscreensaver-settings lays entries out.
inline constexpr std::string_view kOurEntry = "GL: gravemoor --root";

// What an edit did to a file's text.
struct ProgramsEdit {
    enum class Outcome : std::uint8_t {
        Changed,
        AlreadyListed,  // add: an entry that runs gravemoor is there (enabled or not)
        NotListed,      // remove: no entry runs gravemoor
    };
    Outcome outcome = Outcome::NotListed;
    std::string text;               // the new text, when Changed
    bool copiedSystemList = false;  // add: the file had no list, the system's was copied in
};

// The lines of the system's "*programs:" resource, as a user file's "programs:" resource; nothing
// when the text has none.
std::optional<std::string> systemProgramsResource(std::string_view appDefaults);

// Adds our entry at the end of the user's list. A file without a list (or no file: empty text)
// gets `systemPrograms` with our entry at its end.
ProgramsEdit addOurEntry(std::string_view userFile, std::string_view systemPrograms);

// Takes every entry that runs gravemoor out of the list; "selected:" keeps pointing at the entry it
// pointed at, or -1 (none) when that was ours.
ProgramsEdit removeOurEntries(std::string_view userFile);

// Whether an entry's command runs gravemoor ("gravemoor --root", "/usr/bin/gravemoor -root").
bool entryRunsGravemoor(std::string_view entry);

}  // namespace app
