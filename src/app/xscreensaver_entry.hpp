#pragma once

#include <string>

namespace app {

// Where the command looks: the user's file and the system's defaults.
struct XScreenSaverFiles {
    std::string userFile;     // ~/.xscreensaver
    std::string appDefaults;  // /etc/X11/app-defaults/XScreenSaver
};

// $HOME/.xscreensaver and the system's app-defaults file.
XScreenSaverFiles defaultXScreenSaverFiles();

// --add-to-xscreensaver (add) and --remove-from-xscreensaver: edits the user's list, keeping the
// file before the change as USERFILE.bak, and says in `report` what it did, one line each. The
// exit status: 0 done or nothing to do, 1 refused or failed.
int editXScreenSaverList(bool add, const XScreenSaverFiles& files, std::string& report);

// The same on the real files, the report on standard output (standard error when it failed).
int runXScreenSaverCommand(bool add);

}  // namespace app
