// Config mode of the real scene saver: its dialog hooks, settings store and log, with the dialog
// driven through its model instead of a toolkit.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>

#include "app/scene_saver.hpp"
#include "media/resources.hpp"
#include "media/text_table.hpp"
#include "platform/registry_file.hpp"
#include "ui/config_dialog_model.hpp"
#include "ui/control_ids.hpp"

namespace {

namespace id = ui::control_id;

// A file that cannot be opened reads as an empty string, so a missing log or settings file shows
// up as a failed comparison. Binary mode keeps the carriage returns that the log test expects.
std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A private working folder (the log lands there) holding the settings file.
class ConfigMode : public ::testing::Test {
  protected:
    // mkdtemp writes the final name over the X's in place, which is why the pattern is a mutable
    // string. The old working folder is noted before the change, for the destructor to return to.
    ConfigMode() {
        std::string pattern = (std::filesystem::temp_directory_path() / "gravemoor-ui-XXXXXX").string();
        folder_ = ::mkdtemp(pattern.data());
        previous_ = std::filesystem::current_path();
        std::filesystem::current_path(folder_);
        media::textTable().loadResource(media::resource_id::kTextTable);
    }
    // Steps out of the folder before deleting it. The error_code overloads report failure without
    // throwing, since an exception leaving a destructor would end the whole test run.
    ~ConfigMode() override {
        std::error_code ec;
        std::filesystem::current_path(previous_, ec);
        std::filesystem::remove_all(folder_, ec);
    }

    std::string settingsPath() const { return (folder_ / "config" / "registry.reg").string(); }

    // Writes just the named values, so a test can seed a partial file and leave the rest to the
    // saver. A failed ASSERT here leaves this helper, not the test that called it.
    void storeValues(const std::map<std::string, std::uint32_t>& values) {
        platform::RegistryKey key;
        ASSERT_TRUE(key.create(settingsPath(), app::kSettingsKey, platform::RegistryAccess::Write));
        for (const auto& [name, value] : values) {
            key.setDword(name, value);
        }
        key.flush();
    }

    // Flattens every key of the file into one map by value name, so a name found under two keys
    // would keep the later one. A missing or unparsable file gives an empty map.
    std::map<std::string, std::uint32_t> storedValues() const {
        std::map<std::string, std::uint32_t> values;
        const std::optional<platform::RegistryDocument> doc =
            platform::parseRegistryText(readFile(settingsPath()));
        if (doc) {
            for (const platform::RegistryKeyData& key : doc->keys) {
                for (const platform::RegistryValue& v : key.values) {
                    values[v.name] = v.data;
                }
            }
        }
        return values;
    }

    // One run of `/c` whose user does `act` in the open dialog; the dialog's answer.
    int runDialog(const std::function<void(ui::ConfigDialogModel&)>& act, bool withLog = false) {
        app::SceneSaver saver;
        saver.registryPath = settingsPath();
        saver.mode = app::SaverMode::Config;
        saver.mayRun = true;
        saver.log.enabled = withLog;
        saver.log.open("Config_Log.txt");
        // Stays 0 if the saver never reaches the dialog, which matches neither the 1 of OK nor the
        // 2 of Cancel.
        int answer = 0;
        // Stands in for the window: opens the model, plays the user's part and hands back the
        // result. It captures locals by reference, which holds because run is called before this
        // function returns. It must be set before run.
        saver.setDialogRunner([&](ui::ConfigDialogModel& dialog) {
            dialog.open();
            act(dialog);
            answer = dialog.result();
            return answer;
        });
        saver.run();
        EXPECT_EQ(saver.exitStatus(), 0);
        return answer;
    }

    std::filesystem::path folder_;
    std::filesystem::path previous_;
};

// What a first OK stores when there is no file. The two-way switches use 1 and 2, so a stored 0
// can count as no value: a click on ShowFPS turns its 1 into 2.
const std::map<std::string, std::uint32_t> kShippedDefaults{
    {"ShowFPS", 1},
    {"ExitOnMouseMove", 1},
    {"ShowTime", 2},
    {"Music", 2},
    {"SFX", 2},
    {"MusicVolume", 75},
    {"Width", 800},
    {"Height", 600},
    {"BitCount", 32},
    {"FSAA", 0},
    {"UseDesktopSettings", 2},
    {"DigClock_24H", 2},
    {"GmCntrl", 100},
    {"UPS", 2},
};

TEST_F(ConfigMode, OkOnAFreshSystemWritesTheFourteenValuesAndLogsEachStep) {
    EXPECT_EQ(runDialog([](ui::ConfigDialogModel& d) { d.click(id::kOk); }, true), 1);
    EXPECT_EQ(storedValues(), kShippedDefaults);
    // Read once runDialog has returned and its saver is gone, so the closing line is already in
    // the file.
    EXPECT_EQ(readFile(folder_ / "Config_Log.txt"),
              "Log started\r\nRead settings from reg complete.\r\nVideo mode controls init complete.\r\n"
              "Dialog controls init complete.\r\nDef Dialog controls init complete.\r\n"
              "Create Config Window complete.\r\nWrite settings to reg complete.\r\n\r\nLog finished\r\n");
}

TEST_F(ConfigMode, OkInTwoRunsWritesTheSameFile) {
    runDialog([](ui::ConfigDialogModel& d) {
        d.click(id::kShowFps);
        // The position goes to the store unscaled: 42 on the track bar becomes GmCntrl 42.
        d.scroll(id::kGammaTrackBar, ui::ScrollCode::ThumbTrack, 42);
        d.click(id::kOk);
    });
    const std::string first = readFile(settingsPath());
    runDialog([](ui::ConfigDialogModel& d) { d.click(id::kOk); });
    // Compares raw text, so a change in the order or layout of the values fails too, not only a
    // changed number.
    EXPECT_EQ(readFile(settingsPath()), first);
    EXPECT_EQ(storedValues().at("ShowFPS"), 2u);
    EXPECT_EQ(storedValues().at("GmCntrl"), 42u);
}

TEST_F(ConfigMode, RestoreDefaultsThenCancelLeavesTheFileUntouched) {
    // Each seeded value differs from its default (2 against 1, 30 against 75, 1 against 2), so
    // defaults leaking into the file would be noticed.
    storeValues({{"ShowFPS", 2}, {"MusicVolume", 30}, {"UPS", 1}});
    const std::string before = readFile(settingsPath());
    EXPECT_EQ(runDialog([](ui::ConfigDialogModel& d) {
                  d.click(id::kRestoreDefaults);
                  d.click(id::kCancel);
              }),
              2);
    EXPECT_EQ(readFile(settingsPath()), before);
}

TEST_F(ConfigMode, TheFireFlagGoesThroughTheSaversHooks) {
    // The dialog has no control 1112, so the flag keeps what was read; a command from it would
    // reach the saver's hook, and Restore Defaults resets it.
    const struct {
        std::function<void(ui::ConfigDialogModel&)> act;
        std::uint32_t stored;
    } cases[] = {
        {[](ui::ConfigDialogModel&) {}, 1},
        {[](ui::ConfigDialogModel& d) { d.click(1112); }, 2},
        {[](ui::ConfigDialogModel& d) { d.click(id::kRestoreDefaults); }, 2},
    };
    for (const auto& c : cases) {
        // Puts UPS back to 1 for each case, as the round before may have left 2. From 1, doing
        // nothing keeps 1, the command switches to 2, and Restore Defaults also gives 2, the
        // default.
        storeValues({{"UPS", 1}});
        runDialog([&](ui::ConfigDialogModel& d) {
            c.act(d);
            d.click(id::kOk);
        });
        EXPECT_EQ(storedValues().at("UPS"), c.stored);
    }
}

TEST_F(ConfigMode, OddStoredValuesOpenAndAreKeptUnlessTheUserMovesThem) {
    // Zeros and unknown booleans leave the defaults; values beyond the sliders stay as stored.
    storeValues({{"ShowFPS", 0}, {"ShowTime", 7}, {"MusicVolume", 500}, {"GmCntrl", 255}, {"Width", 0}});
    runDialog([](ui::ConfigDialogModel& d) {
        // The sliders show the nearest end of their range, 100 for the stored 500 and 200 for 255,
        // while the stored numbers are carried along unchanged.
        EXPECT_EQ(d.controls().at(id::kVolumeTrackBar).position, 100);
        EXPECT_EQ(d.controls().at(id::kGammaTrackBar).position, 200);
        d.click(id::kOk);
    });
    // ShowFPS 0, ShowTime 7 and Width 0 come back as 1, 2 and 800, so only the two slider values
    // differ from the defaults.
    std::map<std::string, std::uint32_t> expected = kShippedDefaults;
    expected["MusicVolume"] = 500;
    expected["GmCntrl"] = 255;
    EXPECT_EQ(storedValues(), expected);

    // Moving the volume slider replaces its 500 with 99. Gamma is not moved, so it keeps 255 and
    // not the 200 its slider shows.
    runDialog([](ui::ConfigDialogModel& d) {
        d.scroll(id::kVolumeTrackBar, ui::ScrollCode::LineUp, 99);
        d.scroll(id::kVolumeTrackBar, ui::ScrollCode::EndTrack, 99);
        d.click(id::kOk);
    });
    EXPECT_EQ(storedValues().at("MusicVolume"), 99u);
    EXPECT_EQ(storedValues().at("GmCntrl"), 255u);
}

}  // namespace
