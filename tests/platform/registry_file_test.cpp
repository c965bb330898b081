/*
 * Tests a registry kept as REGEDIT4 text, at two levels. The text tests parse and format in
 * memory, with no file involved. The file tests open a RegistryKey on a path, set values, and let
 * flush or the end of the key's life write them; they then read the file itself to see what a
 * write changed and what it left alone. Much of the weight is on other people's content: unknown
 * lines, other keys, file mode, links and foreign files must outlive a write.
 */
#include "platform/registry_file.hpp"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

namespace {

constexpr const char* kKey = "Software\\Velkaro Studio\\Gravemoor 3D Screensaver";

// Reads in binary so that line ends are compared as stored. A file that cannot be opened gives an
// empty string.
std::string readAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class RegistryFile : public ::testing::Test {
  protected:
    RegistryFile() {
        std::string pattern = (std::filesystem::temp_directory_path() / "gravemoor-reg-XXXXXX").string();
        dir = ::mkdtemp(pattern.data());
        // The inner folder is not created here: a test that writes straight away relies on the key
        // to make it, and the others create it themselves.
        path = (dir / "gravemoor" / "registry.reg").string();
    }
    ~RegistryFile() override { std::filesystem::remove_all(dir); }
    std::filesystem::path dir;
    std::string path;
};

TEST(RegistryText, ParsesWhatItFormats) {
    platform::RegistryDocument doc;
    // Quotes and backslashes in a value name are escaped with a backslash, while the backslashes
    // in a key's brackets stay single. 0xDEADBEEF also shows that data above the signed range
    // survives.
    doc.keys.push_back(
        {"HKEY_CURRENT_USER\\Software\\A", {{"One", 1}, {"Quote\"And\\Slash", 0xDEADBEEF}}, {}});
    doc.keys.push_back({"HKEY_CURRENT_USER\\Control Panel\\Desktop", {{"ScreenSaveUsePassword", 0}}, {}});
    const std::string text = platform::formatRegistryText(doc);
    EXPECT_EQ(text,
              "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\A]\n\"One\"=dword:00000001\n"
              "\"Quote\\\"And\\\\Slash\"=dword:deadbeef\n\n[HKEY_CURRENT_USER\\Control Panel\\Desktop]\n"
              "\"ScreenSaveUsePassword\"=dword:00000000\n");
    const auto back = platform::parseRegistryText(text);
    ASSERT_TRUE(back.has_value());
    ASSERT_EQ(back->keys.size(), 2u);
    EXPECT_EQ(back->keys[0].values[1].name, "Quote\"And\\Slash");
    EXPECT_EQ(back->keys[0].values[1].data, 0xDEADBEEFu);
    EXPECT_EQ(platform::formatRegistryText(*back), text);
}

TEST(RegistryText, OnlyATextThatIsNotRegedit4AtAllIsRefused) {
    EXPECT_TRUE(platform::parseRegistryText("REGEDIT4\r\n\r\n[K]\r\n\"A\"=dword:0000ABCD\r\n").has_value());
    EXPECT_TRUE(platform::parseRegistryText("REGEDIT4\n").has_value());
    EXPECT_TRUE(platform::parseRegistryText("REGEDIT4").has_value());
    // The header has to be the very first line: even two blank lines before it make the text
    // foreign.
    for (const char* text : {"", "REGEDIT5\n", "Windows Registry Editor Version 5.00\n", "\n\nREGEDIT4\n"}) {
        EXPECT_FALSE(platform::parseRegistryText(text).has_value()) << text;
    }
}

TEST(RegistryText, ALineItDoesNotUnderstandCostsOnlyItselfAndIsKept) {
    struct Case {
        const char* line;
        bool isValue;
        std::uint32_t data;
    };
    // A dword takes one to eight hex digits. Nine are refused even when the leading ones are
    // zeros, and so are none at all. A broken or empty bracket line opens no key, so the value
    // after it still belongs to K.
    const Case cases[] = {
        {"; a comment", false, 0},
        {"\"A\"=dword:2", true, 2},  // fewer than eight digits, as regedit takes them
        {"\"A\"=dword:0000ABCD", true, 0xABCD},
        {"\"A\"=dword:", false, 0},
        {"\"A\"=dword:000000012", false, 0},
        {"\"A\"=dword:0000000g", false, 0},
        {"\"A\"=\"text\"", false, 0},  // a value of another type
        {"\"A\"=hex:02,00,00,00", false, 0},
        {"\"A=dword:00000001", false, 0},
        {"[K", false, 0},
        {"[]", false, 0},
    };
    for (const Case& c : cases) {
        // The values around the line are read, the last one without its line end.
        const std::string text =
            std::string("REGEDIT4\n[K]\n\"Before\"=dword:00000001\n") + c.line + "\n\"After\"=dword:00000003";
        const auto doc = platform::parseRegistryText(text);
        ASSERT_TRUE(doc.has_value()) << c.line;
        ASSERT_EQ(doc->keys.size(), 1u) << c.line;
        const platform::RegistryKeyData& key = doc->keys[0];
        // Before and After are always there; a line that parses as a value adds a third between
        // them.
        ASSERT_EQ(key.values.size(), c.isValue ? 3u : 2u) << c.line;
        EXPECT_EQ(key.values.front().data, 1u) << c.line;
        EXPECT_EQ(key.values.back().data, 3u) << c.line;
        if (c.isValue) {
            EXPECT_EQ(key.values[1].data, c.data) << c.line;
            EXPECT_TRUE(key.otherLines.empty()) << c.line;
        } else {
            // The line is kept word for word under its key and comes back out when the document is
            // formatted.
            EXPECT_EQ(key.otherLines, std::vector<std::string>{c.line});
            EXPECT_NE(platform::formatRegistryText(*doc).find(std::string(c.line) + "\n"), std::string::npos);
        }
    }
    // Lines before the first key are kept there.
    const auto doc = platform::parseRegistryText("REGEDIT4\n; mine\n\"Loose\"=dword:00000001\n[K]\n");
    ASSERT_TRUE(doc.has_value());
    // Even a well-formed value line is kept as plain text here, since no key is open yet to own
    // it.
    EXPECT_EQ(doc->otherLines, (std::vector<std::string>{"; mine", "\"Loose\"=dword:00000001"}));
    EXPECT_EQ(platform::formatRegistryText(*doc), "REGEDIT4\n\n; mine\n\"Loose\"=dword:00000001\n\n[K]\n");
}

TEST(RegistryText, ALaterLineAndARepeatedKeyGoOnWhereTheyStand) {
    const auto doc = platform::parseRegistryText(
        "REGEDIT4\n[K]\n\"A\"=dword:00000001\n[L]\n\"B\"=dword:00000002\n[k]\n\"a\"=dword:00000003\n");
    ASSERT_TRUE(doc.has_value());
    // [k] goes on with [K] instead of opening a third key, and "a" overwrites "A": the first
    // spelling stays, the last data wins.
    ASSERT_EQ(doc->keys.size(), 2u);
    ASSERT_EQ(doc->keys[0].values.size(), 1u);
    EXPECT_EQ(doc->keys[0].values[0].name, "A");
    EXPECT_EQ(doc->keys[0].values[0].data, 3u);
}

TEST_F(RegistryFile, KeysAndNamesMatchInAnyCase) {
    {
        // The inner scope closes this key before the next one opens, so the second read comes from
        // the file and not from memory.
        platform::RegistryKey key;
        ASSERT_TRUE(key.create(path, kKey, platform::RegistryAccess::Write));
        key.setDword("ShowFPS", 2);
        key.setDword("showfps", 1);  // the same value
        EXPECT_TRUE(key.flush());
    }
    platform::RegistryKey key;
    ASSERT_TRUE(key.create(path, "software\\velkaro studio\\GRAVEMOOR 3D SCREENSAVER",
                           platform::RegistryAccess::Read));
    std::uint32_t v = 0;
    ASSERT_TRUE(key.queryDword("SHOWFPS", v));
    EXPECT_EQ(v, 1u);
    EXPECT_FALSE(key.queryDword("Width", v));
    // The file keeps the spelling first used, with the data from the second call.
    EXPECT_NE(readAll(path).find("\"ShowFPS\"=dword:00000001"), std::string::npos);
}

TEST_F(RegistryFile, OtherKeysInTheFileSurviveAWrite) {
    std::filesystem::create_directories(dir / "gravemoor");
    std::ofstream(path, std::ios::binary)
        << "REGEDIT4\n\n[HKEY_CURRENT_USER\\Other]\n\"Keep\"=dword:00000007\n";
    {
        platform::RegistryKey key;
        ASSERT_TRUE(key.create(path, kKey, platform::RegistryAccess::Write));
        key.setDword("Width", 800);
    }  // closing writes what changed
    const std::string text = readAll(path);
    EXPECT_NE(text.find("\"Keep\"=dword:00000007"), std::string::npos);
    // 800 is 0x320, written as eight digits.
    EXPECT_NE(text.find("\"Width\"=dword:00000320"), std::string::npos);
}

TEST_F(RegistryFile, AFolderThatCannotBeMadeFailsTheWriteAndLeavesNoTrace) {
    std::filesystem::create_directories(dir);
    // A plain file takes the folder's name, so the folder can neither be found nor created.
    std::ofstream(dir / "gravemoor", std::ios::binary) << "a file where the folder should be";
    platform::RegistryKey key;
    EXPECT_FALSE(key.create(path, kKey, platform::RegistryAccess::Write));
    // For writing, the missing folder already fails create, with a reason in error; the same key
    // object can then be opened again for reading.
    EXPECT_FALSE(key.error().empty());
    // Reading still works, with no values.
    ASSERT_TRUE(key.create(path, kKey, platform::RegistryAccess::Read));
    std::uint32_t v = 0;
    EXPECT_FALSE(key.queryDword("Width", v));
    key.setDword("Width", 1);
    EXPECT_FALSE(key.flush());
    key.close();
    EXPECT_EQ(readAll(dir / "gravemoor"), "a file where the folder should be");
}

TEST_F(RegistryFile, ReadingNeverWritesAndAWriteKeepsWhatWasThere) {
    std::filesystem::create_directories(dir / "gravemoor");
    // The text lacks the blank lines that formatting would put in, so even a rewrite without
    // changes would show up in the comparison below.
    const std::string mine = "REGEDIT4\n; mine\n[HKEY_CURRENT_USER\\Other]\n\"Keep\"=\"text\"\n";
    std::ofstream(path, std::ios::binary) << mine;
    ::chmod(path.c_str(), 0644);
    {
        platform::RegistryKey key;
        ASSERT_TRUE(key.create(path, kKey, platform::RegistryAccess::Read));
        // Setting succeeds on a read-only key, so its result says nothing about the file; flush is
        // what reports that nothing was stored.
        EXPECT_TRUE(key.setDword("Width", 1));  // kept in memory only
        EXPECT_FALSE(key.flush());
    }
    EXPECT_EQ(readAll(path), mine);
    {
        platform::RegistryKey key;
        ASSERT_TRUE(key.create(path, kKey, platform::RegistryAccess::Write));
        key.setDword("Width", 800);
        EXPECT_TRUE(key.flush());
    }
    const std::string text = readAll(path);
    EXPECT_NE(text.find("; mine\n"), std::string::npos);
    EXPECT_NE(text.find("\"Keep\"=\"text\"\n"), std::string::npos);
    EXPECT_NE(text.find("\"Width\"=dword:00000320"), std::string::npos);
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    // A file put in place by a rename brings its own mode, so the old 0644 has to be carried over
    // on purpose.
    EXPECT_EQ(st.st_mode & 0777, 0644u);
}

TEST_F(RegistryFile, AWriteGoesThroughASymlinkAndClearsStaleTemporaries) {
    std::filesystem::create_directories(dir / "gravemoor");
    std::filesystem::create_directories(dir / "elsewhere");
    // Renaming onto the link would replace the link itself. The write must resolve it first and
    // work in the target's folder, which is why the leftovers are placed there.
    const std::filesystem::path target = dir / "elsewhere" / "settings.reg";
    std::ofstream(target, std::ios::binary) << "REGEDIT4\n";
    ::chmod(target.c_str(), 0640);
    std::filesystem::create_symlink(target, path);
    // Left by writers killed before their rename: one long ago, one just now.
    const std::filesystem::path stale = dir / "elsewhere" / "settings.reg.tmp-Ab12Cd";
    const std::filesystem::path recent = dir / "elsewhere" / "settings.reg.tmp-Ef34Gh";
    const std::filesystem::path someoneElses = dir / "elsewhere" / "settings.reg.backup";
    for (const auto& p : {stale, recent, someoneElses}) {
        std::ofstream(p) << "x";
    }
    // Clearing needs both the temporary name and the age. The recent file may belong to a writer
    // still at work, and the backup is just as old as the stale one but has another name.
    const auto old = std::filesystem::file_time_type::clock::now() - std::chrono::minutes(5);
    std::filesystem::last_write_time(stale, old);
    std::filesystem::last_write_time(someoneElses, old);
    {
        platform::RegistryKey key;
        ASSERT_TRUE(key.create(path, kKey, platform::RegistryAccess::Write));
        key.setDword("Width", 800);
        EXPECT_TRUE(key.flush());
    }
    EXPECT_TRUE(std::filesystem::is_symlink(path));
    EXPECT_NE(readAll(target).find("\"Width\"=dword:00000320"), std::string::npos);
    EXPECT_EQ(std::filesystem::status(target).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                  std::filesystem::perms::group_read);
    EXPECT_FALSE(std::filesystem::exists(stale));
    EXPECT_TRUE(std::filesystem::exists(recent));
    EXPECT_TRUE(std::filesystem::exists(someoneElses));
}

TEST_F(RegistryFile, AFileThatIsNotThisFormatReadsEmptyAndIsKeptAsideByTheWrite) {
    std::filesystem::create_directories(dir / "gravemoor");
    const std::string foreign = "[Settings]\nwidth=800\n";
    std::ofstream(path, std::ios::binary) << foreign;
    platform::RegistryKey key;
    // Foreign content does not fail the open; the key merely starts with no values.
    ASSERT_TRUE(key.create(path, kKey, platform::RegistryAccess::Write));
    std::uint32_t v = 0;
    EXPECT_FALSE(key.queryDword("Width", v));
    key.setDword("Width", 800);
    EXPECT_TRUE(key.flush());
    // The first write moves the old content to a .bad file beside it, byte for byte, before the
    // new text takes the path.
    EXPECT_EQ(readAll(path + ".bad"), foreign);
    EXPECT_NE(readAll(path).find("\"Width\"=dword:00000320"), std::string::npos);
}

TEST_F(RegistryFile, NoRegularFileAtThePathIsNeitherReadNorReplaced) {
    std::filesystem::create_directories(dir / "gravemoor");
    struct Case {
        const char* what;
        std::function<void()> make;
        std::string reason;
    };
    // The reasons are compared as exact text, so a change of wording in the error fails here.
    const Case cases[] = {
        {"a FIFO", [&] { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); }, "Not a regular file"},
        {"a folder", [&] { std::filesystem::create_directory(path); }, "Is a directory"},
    };
    for (const Case& c : cases) {
        c.make();
        platform::RegistryKey key;
        // Opening a FIFO for reading would wait for a writer for ever.
        ASSERT_TRUE(key.create(path, kKey, platform::RegistryAccess::Write)) << c.what;
        std::uint32_t v = 0;
        EXPECT_FALSE(key.queryDword("Width", v));
        // Opening for writing succeeded, so the refusal first shows at flush, and the value stays
        // unsaved.
        key.setDword("Width", 800);
        EXPECT_FALSE(key.flush()) << c.what;
        EXPECT_EQ(key.error(), c.reason) << c.what;
        key.close();
        // Checked after close, so that a write attempted while closing would be noticed too.
        const auto status = std::filesystem::symlink_status(path);
        EXPECT_NE(status.type(), std::filesystem::file_type::regular) << c.what;
        // Clears the path, as the next case makes its own entry under the same name.
        std::filesystem::remove(path);
    }
}

TEST(RegistryPath, FollowsXdgConfigHomeElseHome) {
    const char* oldConfig = std::getenv("XDG_CONFIG_HOME");
    // Copied at once, because a later setenv may invalidate what getenv returned. Afterwards the
    // pointers only tell whether the variable was set.
    const std::string savedConfig = oldConfig ? oldConfig : "";
    const char* oldHome = std::getenv("HOME");
    const std::string savedHome = oldHome ? oldHome : "";
    ::setenv("XDG_CONFIG_HOME", "/cfg/here", 1);
    EXPECT_EQ(platform::defaultRegistryPath(), "/cfg/here/gravemoor/registry.reg");
    ::setenv("XDG_CONFIG_HOME", "relative/is/ignored", 1);
    ::setenv("HOME", "/home/someone", 1);
    // A relative XDG_CONFIG_HOME counts as unset, so the path falls back to .config under HOME.
    EXPECT_EQ(platform::defaultRegistryPath(), "/home/someone/.config/gravemoor/registry.reg");
    ::unsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(platform::defaultRegistryPath(), "/home/someone/.config/gravemoor/registry.reg");
    if (oldConfig) {
        ::setenv("XDG_CONFIG_HOME", savedConfig.c_str(), 1);
    }
    if (oldHome) {
        ::setenv("HOME", savedHome.c_str(), 1);
    }
}

}  // namespace
