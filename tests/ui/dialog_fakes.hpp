/*
 * Replaces the application and the display behind the config dialog, so that a test can drive the
 * real dialog model without a settings file or a graphics device. Texts and defaults are read from
 * the source tree, which keeps expectations tied to what ships. The host holds one settings record
 * and notes the hooks the model calls, for tests to check afterwards. The display keeps a current
 * mode and a sample count: selecting changes them, filling the lists shows them, and the selection
 * read back returns them.
 */
#pragma once

#include <array>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "media/default_settings.hpp"
#include "media/text_table.hpp"
#include "ui/dialog_host.hpp"
#include "ui/video_mode_source.hpp"

namespace ui_test {

// The root folder is a macro that the build has to define. A missing file gives an empty string,
// not an error.
inline std::string readSourceFile(const std::string& relative) {
    std::ifstream in(std::string(GRAVEMOOR_SOURCE_DIR) + "/" + relative, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The texts the saver ships.
inline const media::TextTable& shippedTexts() {
    // Loaded on the first call and then shared by the whole test program, so callers get a const
    // reference that stays valid until exit.
    static const media::TextTable table = [] {
        media::TextTable t;
        const std::string bytes = readSourceFile("assets/text/dialog_text.txt");
        t.load(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
        return t;
    }();
    return table;
}

// The shipped defaults as the dialog holds them.
inline ui::DialogSettings shippedDefaults() {
    // Read and parsed again on each call and returned by value, so a test can change its copy
    // without affecting another.
    const std::string bytes = readSourceFile("assets/text/default_settings.txt");
    media::DefaultSettingsText text;
    text.parseDefaults(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    return media::loadDefaults(text).block;
}

// An application whose store is one record in memory; it keeps the order of the calls.
class FakeHost : public ui::DialogHost {
  public:
    std::optional<ui::DialogSettings> stored;  // empty: a fresh system
    ui::DialogSettings defaults = shippedDefaults();
    // Names of the hooks in call order. Log lines and extra commands go into their own lists, and
    // defaultSettings leaves no trace.
    std::vector<std::string> calls;
    std::vector<std::string> logLines;
    int writes = 0;
    bool saves = true;  // what commitSettings answers
    std::vector<int> extraCommands;

    // With nothing stored this answers the defaults but leaves stored empty, so a test can still
    // tell whether the dialog wrote anything.
    ui::DialogSettings readSettings() override {
        calls.push_back("readSettings");
        return stored.value_or(defaults);
    }
    // Replaces the whole record at once, without waiting for commitSettings. When saves is false
    // the new record is therefore still in stored.
    void writeSettings(const ui::DialogSettings& settings) override {
        calls.push_back("writeSettings");
        stored = settings;
        ++writes;
    }
    void readExtraSettings() override { calls.push_back("readExtraSettings"); }
    void writeExtraSettings() override { calls.push_back("writeExtraSettings"); }
    bool commitSettings() override {
        calls.push_back("commitSettings");
        return saves;
    }
    void restoreExtraDefaults() override { calls.push_back("restoreExtraDefaults"); }
    ui::DialogSettings defaultSettings() const override { return defaults; }
    void initDialogExtra(ui::ControlAccess& controls) override {
        calls.push_back("initDialogExtra");
        // What the scene saver does: a control this dialog has not got.
        controls.setChecked(1112, true);
        controls.setEnabled(1112, true);
    }
    // Records every id that arrives and answers 0, so a test can see which commands the dialog
    // passed on.
    int dialogCommandExtra(ui::ControlAccess&, int controlId) override {
        extraCommands.push_back(controlId);
        return 0;
    }
    void writeLog(std::string_view line) override { logLines.emplace_back(line); }
    void closeLog() override { calls.push_back("closeLog"); }
};

struct FakeMode {
    std::int32_t width, height, bitCount;
};

// A display offering a few modes and antialiasing types, chosen the way the device layer does.
class FakeModes : public ui::VideoModeSource {
  public:
    // The position in this list is the mode's index: current holds it, and each row of the mode
    // list carries it as its value.
    std::vector<FakeMode> modes{{640, 480, 16}, {640, 480, 32}, {800, 600, 32}, {1024, 768, 32}};
    // none, 2, 4 and 8 samples
    std::array<bool, ui::kSampleTypeCount> flags{true, true, false, true, false, false, false, true};
    int current = 0;
    std::int32_t multiSample = 0;

    // Size and sample count are matched separately, and whatever is not offered keeps its old
    // value. Asking for 1280 x 1024 at 32 bits with 8 samples leaves current alone but still sets
    // multiSample to 8.
    void selectMode(std::int32_t w, std::int32_t h, std::int32_t b, std::int32_t s) override {
        for (int i = 0; i < ui::kSampleTypeCount; ++i) {
            if (ui::sampleTypeAt(i) == s && flags[static_cast<std::size_t>(i)]) {
                multiSample = s;
            }
        }
        for (std::size_t i = 0; i < modes.size(); ++i) {
            if (modes[i].width == w && modes[i].height == h && modes[i].bitCount == b) {
                current = static_cast<int>(i);
                break;
            }
        }
    }
    // at() throws on an index outside the list, which matters because setCurrentMode stores its
    // argument unchecked.
    ui::ModeSelection selected() const override {
        const FakeMode& m = modes.at(static_cast<std::size_t>(current));
        return {m.width, m.height, m.bitCount, multiSample};
    }
    // Rebuilds both lists from the current state. Antialiasing rows are numbered by what is
    // offered, not by flag index: flags 0, 1, 3 and 7 become rows 0 to 3, so a multiSample of 4
    // selects row 2. A count that is not offered selects no row here.
    void fillModeLists(ui::ComboList& antialiasing, ui::ComboList& videoModes) override {
        antialiasing.clear();
        int added = 0;
        for (int i = 0; i < ui::kSampleTypeCount; ++i) {
            if (!flags[static_cast<std::size_t>(i)]) {
                continue;
            }
            const std::int32_t type = ui::sampleTypeAt(i);
            antialiasing.addItem(type == 0 ? "Kein" : std::to_string(type) + " Proben", added);
            if (type == multiSample) {
                antialiasing.select(added);
            }
            ++added;
        }
        videoModes.clear();
        for (std::size_t i = 0; i < modes.size(); ++i) {
            videoModes.addItem(std::to_string(modes[i].width) + " x " + std::to_string(modes[i].height) +
                                   " " + std::to_string(modes[i].bitCount) + " bits",
                               static_cast<std::int32_t>(i));
        }
        // Comes after the loop, because the row has to exist before it can be selected.
        videoModes.select(current);
    }
    int modeCount() const override { return static_cast<int>(modes.size()); }
    int currentMode() const override { return current; }
    void setCurrentMode(int index) override { current = index; }
    std::array<bool, ui::kSampleTypeCount> sampleFlags() const override { return flags; }
    // Takes the sample count itself, such as 4, and not a row of the antialiasing list.
    void setMultiSample(std::int32_t samples) override { multiSample = samples; }
};

}  // namespace ui_test
