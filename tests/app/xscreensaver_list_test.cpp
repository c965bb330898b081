/*
 * Tests the code that adds gravemoor to, and removes it from, the program list in an XScreenSaver
 * user file. The first tests hand text to the editing functions and examine the text that comes
 * back; the fixture tests at the end run the whole command on files in a temporary folder. Edited
 * lists are read back through listOf, a small parser kept apart from the code under test, so a
 * mistake in the editor's own parsing does not hide itself. Tests that need the list XScreenSaver
 * installs are skipped where it is absent.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/xscreensaver_entry.hpp"
#include "app/xscreensaver_programs.hpp"

namespace {

namespace fs = std::filesystem;
using Outcome = app::ProgramsEdit::Outcome;

// Serves both as the sign that XScreenSaver is installed and as the source of the system's own
// list.
constexpr const char* kSystemDefaults = "/etc/X11/app-defaults/XScreenSaver";

// Binary mode keeps every byte, so comparisons are exact. A file that cannot be opened reads as an
// empty string, not as an error.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The temporary stream is closed at the end of the statement, so the text is on file before the
// next line runs. An existing file is truncated and keeps its mode.
void writeFile(const fs::path& path, std::string_view text) {
    std::ofstream(path, std::ios::binary) << text;
}

// The tests depend on what this file holds: five entries, "selected:" with a tab and 3, and the
// user's comment line. Change it and the counts below change too.
std::string fixture() {
    return readFile(fs::path(GRAVEMOOR_SOURCE_DIR) / "tests/app/fixtures/xscreensaver_user.txt");
}

// The entries of a user file's list as XScreenSaver reads them: the resource's value, its
// continuation backslashes and newlines gone, cut at each "\n".
std::vector<std::string> listOf(const std::string& text) {
    std::vector<std::string> entries;
    // The key counts only at the start of a line, found by the newline before it. Text that begins
    // with "programs:" therefore needs a "\n" put in front, as many callers do.
    const std::size_t head = text.find("\nprograms:");
    if (head == std::string::npos) {
        return entries;
    }
    std::string value;
    // 10 is the length of "\nprograms:", so reading starts just after the colon.
    std::size_t at = head + 10;
    for (;;) {
        const std::size_t end = text.find('\n', at);
        std::string line = text.substr(at, end - at);
        // Only an odd run of backslashes at the end continues the line: "\\\\" is one backslash.
        const std::size_t kept = line.find_last_not_of('\\');
        // An empty line has a run of 0 and ends the value. A line of nothing but backslashes has
        // no kept character, so its whole length is the run.
        const bool more = (line.size() - (kept == std::string::npos ? 0 : kept + 1)) % 2 == 1;
        if (more) {
            line.pop_back();
        }
        value += line;
        if (!more || end == std::string::npos) {
            break;
        }
        at = end + 1;
    }
    // When the value ends in a separator, `from` equals the size for one last round, which yields
    // a blank entry that is dropped below.
    for (std::size_t from = 0; from <= value.size();) {
        std::size_t sep = from;
        while (sep + 1 < value.size() && !(value[sep] == '\\' && value[sep + 1] == 'n')) {
            // A backslash is stepped over together with the character after it. In `C:\\n` the two
            // backslashes go as a pair, so the n that follows does not look like a separator.
            sep += value[sep] == '\\' ? 2 : 1;
        }
        // The scan stops either on a separator or within the last character; in the second case
        // the entry runs to the end of the value.
        sep = sep + 1 < value.size() ? sep : value.size();
        std::string entry = value.substr(from, sep - from);
        while (!entry.empty() && (entry.back() == ' ' || entry.back() == '\t')) {
            entry.pop_back();
        }
        if (entry.find_first_not_of(" \t") != std::string::npos) {
            entries.push_back(entry.substr(entry.find_first_not_of(" \t")));
        }
        // Skips the two characters of the separator. After the last entry this lies past the size
        // and ends the loop.
        from = sep + 2;
    }
    return entries;
}

// The lines of `after` that are not in `before`, and the other way round.
std::pair<std::vector<std::string>, std::vector<std::string>> lineChanges(const std::string& before,
                                                                          const std::string& after) {
    auto split = [](const std::string& t) {
        std::vector<std::string> lines;
        std::stringstream s(t);
        for (std::string line; std::getline(s, line);) {
            lines.push_back(line);
        }
        return lines;
    };
    const auto a = split(before);
    const auto b = split(after);
    std::vector<std::string> added;
    std::vector<std::string> removed;
    for (const auto& line : b) {
        // Counting occurrences catches a line that was duplicated, which a plain search would
        // miss. The find keeps each changed line to one report, in file order. Moved lines and a
        // missing final newline do not show up here.
        if (std::count(b.begin(), b.end(), line) > std::count(a.begin(), a.end(), line) &&
            std::find(added.begin(), added.end(), line) == added.end()) {
            added.push_back(line);
        }
    }
    for (const auto& line : a) {
        if (std::count(a.begin(), a.end(), line) > std::count(b.begin(), b.end(), line) &&
            std::find(removed.begin(), removed.end(), line) == removed.end()) {
            removed.push_back(line);
        }
    }
    return {added, removed};
}

TEST(XScreenSaverList, AddAppendsOneEntryAndTouchesNothingElse) {
    const std::string before = fixture();
    // The second argument is the system's list, needed only when the user's text has none; here it
    // is empty and must not be used.
    const app::ProgramsEdit edit = app::addOurEntry(before, "");
    ASSERT_EQ(edit.outcome, Outcome::Changed);
    EXPECT_FALSE(edit.copiedSystemList);
    const auto entries = listOf(edit.text);
    ASSERT_EQ(entries.size(), 6u);
    EXPECT_TRUE(app::entryRunsGravemoor(entries.back()));
    EXPECT_EQ(listOf(before), std::vector<std::string>(entries.begin(), entries.end() - 1));
    // One line more, and the line that was last continues to it; settings and comments stay.
    const auto [added, removed] = lineChanges(before, edit.text);
    ASSERT_EQ(added.size(), 2u) << edit.text;
    ASSERT_EQ(removed.size(), 1u);
    // The old last line comes first in `added` because that vector follows the order of the new
    // text; the other added line is the new entry.
    EXPECT_EQ(added[0], removed[0] + "\\");
    EXPECT_NE(edit.text.find("selected:\t3\n"), std::string::npos);
    EXPECT_NE(edit.text.find("! a comment of the user's\n"), std::string::npos);

    // Adding to the result again must find the entry and not append a second one.
    EXPECT_EQ(app::addOurEntry(edit.text, "").outcome, Outcome::AlreadyListed);
}

TEST(XScreenSaverList, ListLayoutsAddAndRemove) {
    struct Case {
        const char* name;
        std::string text;
        std::size_t entriesBefore;
    };
    const Case cases[] = {
        {"continued to a blank line", "programs: \\\n  maze -root \\n\\\n\nmode: one\n", 1},
        {"last entry without \\n", "programs: \\\n  maze -root \\n\\\n  qix -root\nmode: one\n", 2},
        {"entries on the head line", "programs: maze -root \\n qix -root \\n\n", 2},
        {"empty list", "programs:\n", 0},
        {"no newline at the end", "programs: \\\n  maze -root \\n", 1},
        // An escaped backslash at the end of a line ends the list there.
        {"escaped backslash", "programs: \\\n  maze -root -dir C:\\\\\nmode: one\n", 1},
    };
    // Each layout goes through add and then remove. The entry count shows whether a separator went
    // in: without one after "qix -root", the new command would fuse with it and give 2 entries,
    // not 3.
    for (const Case& c : cases) {
        const app::ProgramsEdit added = app::addOurEntry(c.text, "");
        ASSERT_EQ(added.outcome, Outcome::Changed) << c.name;
        const auto entries = listOf("\n" + added.text);
        ASSERT_EQ(entries.size(), c.entriesBefore + 1) << c.name << "\n" << added.text;
        EXPECT_TRUE(app::entryRunsGravemoor(entries.back())) << c.name;
        const app::ProgramsEdit removed = app::removeOurEntries(added.text);
        ASSERT_EQ(removed.outcome, Outcome::Changed) << c.name;
        // Compares the parsed lists, not the text, so the line layout may differ after the round
        // trip.
        EXPECT_EQ(listOf("\n" + removed.text), listOf("\n" + c.text)) << c.name << "\n" << removed.text;
        EXPECT_EQ(app::removeOurEntries(removed.text).outcome, Outcome::NotListed) << c.name;
    }
}

TEST(XScreenSaverList, RemoveKeepsSelectedOnTheSameHack) {
    struct Case {
        int selected;
        int after;
    };
    // Ours is entry 2 of 4 here.
    const Case cases[] = {{0, 0}, {1, 1}, {2, -1}, {3, 2}, {-1, -1}};
    // Entries count from 0, so ours is third. A selection before it stays, one after it moves down
    // by one (3 becomes 2, still "c"), ours becomes -1, and -1 stays as it is.
    for (const Case& c : cases) {
        const std::string text = "mode: one\nselected:\t" + std::to_string(c.selected) +
                                 "\nprograms: \\\n  a -root \\n\\\n  b -root \\n\\\n"
                                 "- GL: /usr/libexec/xscreensaver/gravemoor -root \\n\\\n  c -root \\n\n";
        const app::ProgramsEdit edit = app::removeOurEntries(text);
        ASSERT_EQ(edit.outcome, Outcome::Changed);
        // The newline in the search makes the whole number match, not just its first digits.
        EXPECT_NE(edit.text.find("selected:\t" + std::to_string(c.after) + "\n"), std::string::npos)
            << c.selected << "\n"
            << edit.text;
        EXPECT_EQ(listOf(edit.text), (std::vector<std::string>{"a -root", "b -root", "c -root"}));
    }
}

TEST(XScreenSaverList, RecognisesOurCommandOnly) {
    EXPECT_TRUE(app::entryRunsGravemoor("GL: gravemoor --root"));
    // A leading dash marks a disabled entry, which is still ours; the quoted display name and the
    // folder of the command do not matter either.
    EXPECT_TRUE(app::entryRunsGravemoor("-  \"Gravemoor\" /usr/bin/gravemoor -root"));
    EXPECT_TRUE(app::entryRunsGravemoor("gravemoor"));
    // The program name must match whole, and neither an argument nor a display name may stand in
    // for it.
    EXPECT_FALSE(app::entryRunsGravemoor("gravemoor-hosted --root"));
    EXPECT_FALSE(app::entryRunsGravemoor("GL: gltext --text gravemoor"));
    EXPECT_FALSE(app::entryRunsGravemoor("\"gravemoor\" maze --root"));
}

// The system's own list, as XScreenSaver installs it.
TEST(XScreenSaverList, NoUserFileStartsFromTheSystemsList) {
    if (!fs::exists(kSystemDefaults)) {
        GTEST_SKIP() << "XScreenSaver is not installed";
    }
    const std::string defaults = readFile(kSystemDefaults);
    const std::optional<std::string> system = app::systemProgramsResource(defaults);
    ASSERT_TRUE(system.has_value());
    const std::size_t systemCount = listOf("\n" + *system).size();
    // Also fails when the resource does not begin with "programs:", since listOf then finds
    // nothing.
    EXPECT_GT(systemCount, 100u);
    const app::ProgramsEdit edit = app::addOurEntry("", *system);
    ASSERT_EQ(edit.outcome, Outcome::Changed);
    EXPECT_TRUE(edit.copiedSystemList);
    const auto entries = listOf("\n" + edit.text);
    ASSERT_EQ(entries.size(), systemCount + 1);
    EXPECT_TRUE(app::entryRunsGravemoor(entries.back()));
    // Here the text itself must return byte for byte, not only the same entries.
    EXPECT_EQ(app::removeOurEntries(edit.text).text, *system);
}

// Gives each test its own folder and a user file path in it, so the real user file is not touched.
// The file is not created here: a test that needs one writes it, and one without it sees a
// first-time user.
class XScreenSaverCommand : public ::testing::Test {
  protected:
    void SetUp() override {
        folder = fs::temp_directory_path() /
                 ("gravemoor-xss-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an interrupted run may have left; removing a folder that does not exist is
        // no error.
        fs::remove_all(folder);
        fs::create_directories(folder);
        files.userFile = (folder / ".xscreensaver").string();
        files.appDefaults = kSystemDefaults;
    }
    void TearDown() override { fs::remove_all(folder); }
    fs::path folder;
    app::XScreenSaverFiles files;
    std::string report;
};

TEST_F(XScreenSaverCommand, AddKeepsABackupAndSaysWhatItDid) {
    if (!fs::exists(kSystemDefaults)) {
        GTEST_SKIP() << "XScreenSaver is not installed";
    }
    const std::string before = fixture();
    writeFile(files.userFile, before);
    // The mode is narrowed before the edit so that the check below can tell whether the rewritten
    // file kept it.
    fs::permissions(files.userFile, fs::perms::owner_read | fs::perms::owner_write);
    ASSERT_EQ(app::editXScreenSaverList(true, files, report), 0);
    EXPECT_NE(report.find("added \"GL: gravemoor --root\""), std::string::npos) << report;
    // The backup must hold the text from before the edit.
    EXPECT_EQ(readFile(files.userFile + ".bak"), before);
    EXPECT_EQ(fs::status(files.userFile).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    const std::string added = readFile(files.userFile);
    EXPECT_EQ(listOf(added).size(), 6u);

    // Repeating a command with nothing to do is a success with its own message, and leaves the
    // file alone.
    ASSERT_EQ(app::editXScreenSaverList(true, files, report), 0);
    EXPECT_NE(report.find("already lists gravemoor; nothing changed"), std::string::npos) << report;
    EXPECT_EQ(readFile(files.userFile), added);

    ASSERT_EQ(app::editXScreenSaverList(false, files, report), 0);
    // Removing undoes the add exactly, including the continuation backslash that the add put on
    // the old last line.
    EXPECT_EQ(readFile(files.userFile), before);
    ASSERT_EQ(app::editXScreenSaverList(false, files, report), 0);
    EXPECT_NE(report.find("does not list gravemoor; nothing changed"), std::string::npos) << report;
}

TEST_F(XScreenSaverCommand, NewFileSaysItNoLongerFollowsTheSystem) {
    if (!fs::exists(kSystemDefaults)) {
        GTEST_SKIP() << "XScreenSaver is not installed";
    }
    ASSERT_EQ(app::editXScreenSaverList(true, files, report), 0);
    EXPECT_NE(report.find("no longer follows"), std::string::npos) << report;
    // With no earlier user file there is nothing to back up.
    EXPECT_FALSE(fs::exists(files.userFile + ".bak"));
    EXPECT_GT(listOf("\n" + readFile(files.userFile)).size(), 100u);
}

TEST_F(XScreenSaverCommand, RefusesWithoutXScreenSaverOrWithAFolderInTheWay) {
    // A path inside the test's folder that is not created, so this case runs the same whether or
    // not XScreenSaver is installed.
    files.appDefaults = (folder / "no-such-app-defaults").string();
    writeFile(files.userFile, fixture());
    EXPECT_EQ(app::editXScreenSaverList(true, files, report), 1);
    // The report is a single line without a newline at its end.
    EXPECT_EQ(report.find('\n'), std::string::npos);
    EXPECT_NE(report.find("XScreenSaver is not installed"), std::string::npos) << report;
    EXPECT_EQ(readFile(files.userFile), fixture());
    EXPECT_FALSE(fs::exists(files.userFile + ".bak"));

    files.appDefaults = kSystemDefaults;
    // The file has to go first, as a folder cannot be created over it.
    fs::remove(files.userFile);
    fs::create_directory(files.userFile);
    EXPECT_EQ(app::editXScreenSaverList(false, files, report), 1);
    EXPECT_TRUE(fs::is_directory(files.userFile));
}

}  // namespace
