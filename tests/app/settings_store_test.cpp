/*
 * Checks how settings pass between the struct and a registry text file: which stored values count,
 * what a write produces byte for byte, and what happens to damaged, foreign or missing files. Most
 * tests put text in a scratch folder, read it over known defaults and compare the whole struct, so
 * a value that changes by mistake shows up as well. The last test kills a writer in a child
 * process to show that a write replaces the old file in one step.
 */
#include "app/saver_settings.hpp"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>

#include "platform/registry_file.hpp"
#include "test_support.hpp"

namespace {

using app::SaverSettings;
using app_test::readWholeFile;
using app_test::writeWholeFile;

// Must match the written file exactly, including the plain LF line ends and the empty line after
// the format name.
constexpr const char* kHeader =
    "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Velkaro Studio\\Gravemoor 3D Screensaver]\n";

// Sets all thirteen fields, so the tests do not depend on what a fresh SaverSettings holds. A
// value that a read skips keeps what is given here.
SaverSettings shippedDefaults() {
    SaverSettings s;
    s.showFps = false;
    s.exitOnMouseMove = false;
    s.showTime = true;
    s.music = true;
    s.sfx = true;
    s.musicVolume = 75;
    s.width = 800;
    s.height = 600;
    s.bitCount = 32;
    s.fsaa = 0;
    s.useDesktopSettings = true;
    s.clock24h = true;
    s.gamma = 100;
    return s;
}

std::string valueLine(const char* name, std::uint32_t v) {
    // Eight hex digits and the closing zero fill the nine bytes exactly, whatever the 32-bit
    // value. 200 becomes 000000c8.
    char hex[9];
    std::snprintf(hex, sizeof hex, "%08x", v);
    return std::string("\"") + name + "\"=dword:" + hex + "\n";
}

class SettingsStore : public ::testing::Test {
  protected:
    std::string path() const { return scratch.file("config/gravemoor/registry.reg"); }
    // Replaces the whole file, so values from an earlier round of a loop do not leak into the next
    // one.
    void store(const std::string& values) {
        std::filesystem::create_directories(scratch.path() / "config/gravemoor");
        writeWholeFile(path(), kHeader + values);
    }
    SaverSettings readOverDefaults() {
        SaverSettings s = shippedDefaults();
        app::readSettings(path(), s);
        return s;
    }
    app_test::ScratchFolder scratch;
};

TEST_F(SettingsStore, BooleansTakeTwoAndOneAndIgnoreEverythingElse) {
    struct Case {
        std::uint32_t stored;
        bool startingAs;
        bool expected;
    };
    // 2 sets a switch and 1 clears it. For any other number the result equals the starting value,
    // which is why 0 appears twice, once over true and once over false: a reader that took 0 as
    // false would fail the first of the two.
    const Case cases[] = {{2, false, true},  {1, true, false},  {0, true, true},
                          {0, false, false}, {3, false, false}, {0xFFFFFFFF, true, true}};
    for (const Case& c : cases) {
        store(valueLine("ShowFPS", c.stored) + valueLine("Music", c.stored));
        SaverSettings s = shippedDefaults();
        s.showFps = c.startingAs;
        s.music = c.startingAs;
        app::readSettings(path(), s);
        EXPECT_EQ(s.showFps, c.expected) << c.stored;
        EXPECT_EQ(s.music, c.expected) << c.stored;
    }
}

TEST_F(SettingsStore, NumbersAndGammaByTheirReadRules) {
    // Zero leaves a number as it is (a stored FSAA of 0 reads back as the default), gamma keeps
    // its low byte, and nothing is range-checked.
    store(valueLine("Width", 1024) + valueLine("Height", 0) + valueLine("BitCount", 16) +
          valueLine("FSAA", 0) + valueLine("MusicVolume", 250) + valueLine("GmCntrl", 0x1234));
    // 0x1234 keeps its low byte 0x34, which is 52. Height stays at 600 because its stored 0 is
    // skipped, and a volume of 250 passes unchanged.
    SaverSettings s = readOverDefaults();
    EXPECT_EQ(s.width, 1024);
    EXPECT_EQ(s.height, 600);
    EXPECT_EQ(s.bitCount, 16);
    EXPECT_EQ(s.fsaa, 0);
    EXPECT_EQ(s.musicVolume, 250);
    EXPECT_EQ(s.gamma, 0x34);

    // A gamma of 0 is skipped like the other numbers, leaving 100. The lower-case name shows that
    // value names match in any case, and 0xFFFFFFFF turns into -1 in the signed field.
    store(valueLine("GmCntrl", 0) + valueLine("FSAA", 4) + valueLine("width", 0xFFFFFFFF));
    s = readOverDefaults();
    EXPECT_EQ(s.gamma, 100);
    EXPECT_EQ(s.fsaa, 4);
    EXPECT_EQ(s.width, -1);  // stored as read; the display-mode match corrects it later
}

TEST_F(SettingsStore, WritesTheFileInItsFixedOrderAndReadsItBack) {
    SaverSettings s;
    // Apart from sfx, each value differs from the shipped defaults, so one that was lost on the
    // way to the file or back would show up in the comparison below.
    s.showFps = true;
    s.exitOnMouseMove = true;
    s.showTime = false;
    s.music = false;
    s.sfx = true;
    s.musicVolume = 33;
    s.width = 1280;
    s.height = 1024;
    s.bitCount = 16;
    s.fsaa = 4;
    s.useDesktopSettings = false;
    s.clock24h = false;
    s.gamma = 200;
    app::writeSettings(path(), s);

    // The order in the file is not that of the struct: Height comes before Width, for example.
    // Switches are written as 2 and 1, never 0, since a read would ignore a 0.
    EXPECT_EQ(readWholeFile(path()),
              std::string(kHeader) + valueLine("ShowFPS", 2) + valueLine("DigClock_24H", 1) +
                  valueLine("ShowTime", 1) + valueLine("ExitOnMouseMove", 2) + valueLine("SFX", 2) +
                  valueLine("Music", 1) + valueLine("UseDesktopSettings", 1) + valueLine("GmCntrl", 200) +
                  valueLine("Height", 1024) + valueLine("Width", 1280) + valueLine("BitCount", 16) +
                  valueLine("FSAA", 4) + valueLine("MusicVolume", 33));

    SaverSettings back = shippedDefaults();
    app::readSettings(path(), back);
    EXPECT_EQ(back, s);

    // A second write of the same values leaves the same text.
    const std::string first = readWholeFile(path());
    app::writeSettings(path(), back);
    EXPECT_EQ(readWholeFile(path()), first);
}

TEST_F(SettingsStore, ALineItCannotReadCostsOnlyThatValueAndSurvivesTheNextWrite) {
    const std::string key = "[HKEY_CURRENT_USER\\Software\\Velkaro Studio\\Gravemoor 3D Screensaver]\n";
    const std::string cases[] = {
        "; a comment, as the format allows\n",
        "\"Width\"=\"1024\"\n",  // a value of another type
        "\"Width\"=dword:zz\n",
        "\"Foreign\"=hex:02,00,00,00\n",
    };
    for (const std::string& line : cases) {
        store("");
        // Short digits and a missing last line end read as they are meant.
        writeWholeFile(path(), "REGEDIT4\n\n" + key + line + "\"ShowFPS\"=dword:2\n\"Height\"=dword:300");
        SaverSettings expected = shippedDefaults();
        expected.showFps = true;
        // The digits are hexadecimal, so 300 in the file means 768.
        expected.height = 0x300;
        SaverSettings read = readOverDefaults();
        EXPECT_EQ(read, expected) << line;
        read.gamma = 150;
        ASSERT_TRUE(app::writeSettings(path(), read));
        const std::string written = readWholeFile(path());
        // The two lines that name Width give way to a proper value when the settings are written,
        // so they must be gone. The comment and the foreign value belong to nobody here and must
        // still be there.
        EXPECT_EQ(written.find(line) != std::string::npos, line.find("Width") == std::string::npos)
            << written;
        EXPECT_EQ(readOverDefaults(), read) << line;
    }
}

TEST_F(SettingsStore, AFileThatIsNotThisFormatReadsAsNoValuesAndIsKeptAsideByTheWrite) {
    // The second text starts with a zero byte, so its length has to be given or the string would
    // be empty. The third has the right format name, but not on the first line, and that is enough
    // to make it foreign.
    const std::string foreign[] = {"garbage\n", std::string("\x00\xff\x13\x37", 4), "\n\nREGEDIT4\n"};
    for (const std::string& text : foreign) {
        store("");
        writeWholeFile(path(), text);
        EXPECT_EQ(readOverDefaults(), shippedDefaults()) << text;
        // Reading never replaces what is there, whatever it is.
        EXPECT_EQ(readWholeFile(path()), text);
        SaverSettings s = shippedDefaults();
        s.showFps = true;
        ASSERT_TRUE(app::writeSettings(path(), s));
        EXPECT_EQ(readOverDefaults(), s);
        // The write moves the unreadable file to a .bad name before putting its own in place. The
        // loop reuses one path, so each round also shows that an older .bad file is replaced.
        EXPECT_EQ(readWholeFile(path() + ".bad"), text);
    }
}

TEST_F(SettingsStore, ReadingAMissingFileLeavesItMissing) {
    // Removes the folder as well, so the read has to cope with a missing folder and may not create
    // it.
    std::filesystem::remove_all(std::filesystem::path(path()).parent_path());
    EXPECT_EQ(readOverDefaults(), shippedDefaults());
    EXPECT_FALSE(std::filesystem::exists(path()));
}

// SIGKILL cannot be caught, so no destructor or exit handler gets to tidy up, much as in a power
// cut or a forced kill.
void stopHere(const char*) {
    ::raise(SIGKILL);
}

TEST_F(SettingsStore, AWriterKilledBeforeTheRenameLeavesTheOldFileWhole) {
    SaverSettings old = shippedDefaults();
    old.width = 640;
    app::writeSettings(path(), old);
    const std::string before = readWholeFile(path());

    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Set in the child alone, so the writes of the parent further down are not stopped.
        platform::setRegistryReplaceHook(stopHere);
        SaverSettings fresh = old;
        fresh.width = 1920;
        fresh.showFps = true;
        app::writeSettings(path(), fresh);
        ::_exit(0);  // not reached: the hook stops the writer
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // If the hook were never called, the child would finish its write and exit with 0, and the
    // test would stop here instead of passing by accident.
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGKILL);

    EXPECT_EQ(readWholeFile(path()), before);
    EXPECT_EQ(readOverDefaults(), old);
    // The next write goes through in spite of the leftover.
    old.height = 480;
    app::writeSettings(path(), old);
    EXPECT_EQ(readOverDefaults(), old);
}

}  // namespace
