/*
 * Edits the programs list in a user's XScreenSaver file and reports the outcome as text with an
 * exit status. The user's file is read into memory, the text functions from xscreensaver_programs
 * compute the edited text, and only then is anything written: first the backup, then the file
 * itself. Outcomes that need no change return 0 before any write.
 */
#include "app/xscreensaver_entry.hpp"

#include <pwd.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "app/xscreensaver_programs.hpp"
#include "platform/registry_file_io.hpp"

namespace app {
namespace {

// A HOME that is unset or not absolute, such as "tmp", gives way to the password database's
// folder, and that to "/".
std::string homeFolder() {
    const char* home = std::getenv("HOME");
    if (home == nullptr || home[0] != '/') {
        const passwd* pw = ::getpwuid(::getuid());
        home = (pw != nullptr && pw->pw_dir != nullptr) ? pw->pw_dir : "/";
    }
    return home;
}

// Returns the failing exit status, so callers can report and leave in one statement.
int refuse(std::string& report, const std::string& why) {
    report = "gravemoor: " + why + "; nothing changed";
    return 1;
}

}  // namespace

XScreenSaverFiles defaultXScreenSaverFiles() {
    return XScreenSaverFiles{homeFolder() + "/.xscreensaver", "/etc/X11/app-defaults/XScreenSaver"};
}

int editXScreenSaverList(bool add, const XScreenSaverFiles& files, std::string& report) {
    std::string user;
    const platform::ReadResult read = platform::readRegistryFile(files.userFile, user);
    if (read == platform::ReadResult::NotOurs) {
        return refuse(report, files.userFile + " cannot be read as a file");
    }
    const bool hadFile = read == platform::ReadResult::Read;
    ProgramsEdit edit;
    if (add) {
        std::string defaults;
        // Needed even when the user's file has its own list; removing never reads this file.
        if (platform::readRegistryFile(files.appDefaults, defaults) != platform::ReadResult::Read) {
            return refuse(report, "XScreenSaver is not installed (there is no " + files.appDefaults + ")");
        }
        // Without a programs resource here the string is empty, and a user without a list gets a
        // bare "programs:" to start from.
        const std::optional<std::string> system = systemProgramsResource(defaults);
        edit = addOurEntry(user, system.value_or(std::string()));
        if (edit.outcome == ProgramsEdit::Outcome::AlreadyListed) {
            report = "gravemoor: " + files.userFile + " already lists gravemoor; nothing changed";
            return 0;
        }
    } else {
        // With no file to edit, the default edit stands in, as removeOurEntries returns when it
        // finds no entry.
        edit = hadFile ? removeOurEntries(user) : ProgramsEdit{};
        if (edit.outcome == ProgramsEdit::Outcome::NotListed) {
            report = "gravemoor: " + files.userFile + " does not list gravemoor; nothing changed";
            return 0;
        }
    }
    std::string error;
    const std::string backup = files.userFile + ".bak";
    // The backup must succeed before the user's file is touched. Each later change replaces it, so
    // it holds only the state before the latest one.
    if (hadFile && !platform::replaceRegistryFile(backup, user, false, error)) {
        return refuse(report, "cannot keep the old file as " + backup + ": " + error);
    }
    if (!platform::replaceRegistryFile(files.userFile, edit.text, false, error)) {
        return refuse(report, "cannot write " + files.userFile + ": " + error);
    }
    if (!add) {
        report = "gravemoor: took gravemoor out of the programs list in " + files.userFile;
    } else {
        report = "gravemoor: added \"" + std::string(kOurEntry) + "\" at the end of the programs list in " +
                 files.userFile;
        if (edit.copiedSystemList) {
            report += "\ngravemoor: the list is a copy of the system's list from " + files.appDefaults +
                      ", which no longer follows later updates of the system's list";
        }
    }
    if (hadFile) {
        report += "\ngravemoor: the file as it was is kept as " + backup;
    }
    return 0;
}

int runXScreenSaverCommand(bool add) {
    std::string report;
    const int status = editXScreenSaverList(add, defaultXScreenSaverFiles(), report);
    std::fprintf(status == 0 ? stdout : stderr, "%s\n", report.c_str());
    return status;
}

}  // namespace app
