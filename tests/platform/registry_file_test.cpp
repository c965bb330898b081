#include "platform/registry_file.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

constexpr const char* kKey = "Software\\Velkaro Studio\\Gravemoor 3D Screensaver";

std::string readAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class RegistryFile : public ::testing::Test {
  protected:
    RegistryFile() {
        std::string pattern = (std::filesystem::temp_directory_path() / "gravemoor-reg-XXXXXX").string();
        dir = ::mkdtemp(pattern.data());
        path = (dir / "gravemoor" / "registry.reg").string();
    }
    ~RegistryFile() override { std::filesystem::remove_all(dir); }
    std::filesystem::path dir;
    std::string path;
};

TEST(RegistryText, ParsesWhatItFormats) {
    platform::RegistryDocument doc;
    doc.keys.push_back({"HKEY_CURRENT_USER\\Software\\A", {{"One", 1}, {"Quote\"And\\Slash", 0xDEADBEEF}}});
    doc.keys.push_back({"HKEY_CURRENT_USER\\Control Panel\\Desktop", {{"ScreenSaveUsePassword", 0}}});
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

TEST(RegistryText, AcceptsCrLfAndUpperCaseHexAndRejectsEverythingElse) {
    EXPECT_TRUE(platform::parseRegistryText("REGEDIT4\r\n\r\n[K]\r\n\"A\"=dword:0000ABCD\r\n").has_value());
    EXPECT_TRUE(platform::parseRegistryText("REGEDIT4\n").has_value());
    const char* bad[] = {
        "",
        "REGEDIT4",  // no line end: torn
        "REGEDIT5\n",
        "Windows Registry Editor Version 5.00\n",
        "REGEDIT4\n\"A\"=dword:00000001\n",      // value outside a key
        "REGEDIT4\n[K]\n\"A\"=dword:0000001\n",  // seven digits
        "REGEDIT4\n[K]\n\"A\"=dword:000000012\n",
        "REGEDIT4\n[K]\n\"A\"=dword:0000000g\n",
        "REGEDIT4\n[K]\n\"A\"=\"text\"\n",
        "REGEDIT4\n[K]\n\"A=dword:00000001\n",
        "REGEDIT4\n[K\n",
        "REGEDIT4\n[]\n",
        "REGEDIT4\n[K]\n\"A\"=dword:00000001\n\"B\"=dwo",
    };
    for (const char* text : bad) {
        EXPECT_FALSE(platform::parseRegistryText(text).has_value()) << text;
    }
}

TEST(RegistryText, ALaterLineAndARepeatedKeyGoOnWhereTheyStand) {
    const auto doc = platform::parseRegistryText(
        "REGEDIT4\n[K]\n\"A\"=dword:00000001\n[L]\n\"B\"=dword:00000002\n[k]\n\"a\"=dword:00000003\n");
    ASSERT_TRUE(doc.has_value());
    ASSERT_EQ(doc->keys.size(), 2u);
    ASSERT_EQ(doc->keys[0].values.size(), 1u);
    EXPECT_EQ(doc->keys[0].values[0].name, "A");
    EXPECT_EQ(doc->keys[0].values[0].data, 3u);
}

TEST_F(RegistryFile, KeysAndNamesMatchInAnyCase) {
    {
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
    EXPECT_NE(text.find("\"Width\"=dword:00000320"), std::string::npos);
}

TEST_F(RegistryFile, AFolderThatCannotBeMadeFailsTheWriteAndLeavesNoTrace) {
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "gravemoor", std::ios::binary) << "a file where the folder should be";
    platform::RegistryKey key;
    EXPECT_FALSE(key.create(path, kKey, platform::RegistryAccess::Write));
    // Reading still works, with no values.
    ASSERT_TRUE(key.create(path, kKey, platform::RegistryAccess::Read));
    std::uint32_t v = 0;
    EXPECT_FALSE(key.queryDword("Width", v));
    key.setDword("Width", 1);
    EXPECT_FALSE(key.flush());
    key.close();
    EXPECT_EQ(readAll(dir / "gravemoor"), "a file where the folder should be");
}

TEST(RegistryPath, FollowsXdgConfigHomeElseHome) {
    const char* oldConfig = std::getenv("XDG_CONFIG_HOME");
    const std::string savedConfig = oldConfig ? oldConfig : "";
    const char* oldHome = std::getenv("HOME");
    const std::string savedHome = oldHome ? oldHome : "";
    ::setenv("XDG_CONFIG_HOME", "/cfg/here", 1);
    EXPECT_EQ(platform::defaultRegistryPath(), "/cfg/here/gravemoor/registry.reg");
    ::setenv("XDG_CONFIG_HOME", "relative/is/ignored", 1);
    ::setenv("HOME", "/home/someone", 1);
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
