#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/scene_saver.hpp"
#include "fake_window_system.hpp"
#include "platform/gfx/recording/recording_driver.hpp"
#include "platform/message_box.hpp"
#include "test_support.hpp"
#include "ui/gtk_config_dialog.hpp"

namespace app_test {

// The scene saver with its hooks noted in the fake's call list, so that their order against the
// window system's calls shows.
class ProbeSaver : public app::SceneSaver {
  public:
    explicit ProbeSaver(std::vector<std::string>& calls) : calls_(calls) {}
    void beforeWindows() override { calls_.push_back("beforeWindows"); }
    void initAfterLoad() override { calls_.push_back("initAfterLoad"); }
    void beforeShutdown() override { calls_.push_back("beforeShutdown"); }
    int finalCleanup() override {
        calls_.push_back("finalCleanup");
        return SceneSaver::finalCleanup();
    }

  private:
    std::vector<std::string>& calls_;
};

// Config mode as it goes without a display; no test here opens a real dialog.
inline int noDisplay(ui::ConfigDialogModel&) {
    return ui::kNoDisplay;
}

// The device layer over one fake adapter with a 1024 x 768 desktop; the records of the devices
// made go to `made` when given.
inline render::DeviceEnumeration::DriverFactory recordingDrivers(
    std::shared_ptr<std::vector<std::shared_ptr<gfx::DeviceRecord>>> made = nullptr) {
    return [made](std::unique_ptr<gfx::Driver>& out) {
        gfx::FakeSystem system;
        gfx::FakeAdapter adapter;
        adapter.modes = {{640, 480, 60, gfx::Format::X8R8G8B8},
                         {800, 600, 60, gfx::Format::X8R8G8B8},
                         {1024, 768, 60, gfx::Format::X8R8G8B8}};
        adapter.desktop = {1024, 768, 60, gfx::Format::X8R8G8B8};
        system.adapters.push_back(adapter);
        system.madeDevices = made;
        out = std::make_unique<gfx::RecordingDriver>(system);
        return gfx::kOk;
    };
}

// The log lines of a successful enumeration, and of a device made with its loading screen.
inline const std::string kEnumeratedLog = "\xD1reate D3D complete\r\nEnumerate Device List complete\r\n";
inline const std::string kDeviceLog =
    "Create D3D_Device Complete\r\nInit D3D_Device Complete\r\nLoad Not_table_alpha texture complete\r\n"
    "Load Loading Texture complete.\r\nDraw Loading Screen complete.\r\nUnload Loading Data complete.\r\n"
    "Load Digit textures complete\r\n";

class AppFixture : public ::testing::Test {
  protected:
    AppFixture() : boxes_(recorder) {
        auto ws = std::make_unique<FakeWindowSystem>();
        fake = ws.get();
        saver = std::make_unique<ProbeSaver>(fake->calls);
        saver->setWindowSystem(std::move(ws));
        saver->driverFactory = recordingDrivers(devices);
        saver->setDialogRunner(noDisplay);
        saver->registryPath = scratch.file("config/gravemoor/registry.reg");
        fake->displayList = {platform::DisplayInfo{"screen-0", "monitor-0", true, true, {0, 0, 1024, 768}}};
    }

    // create and run as the entry point does, with the log switch on unless told otherwise.
    void start(const std::string& commandLine, bool withLog = true) {
        saver->developer.log = withLog;
        saver->create("\"/usr/bin/gravemoor\" " + commandLine);
    }

    std::string logText(const char* name = "Saver_Log.txt") const {
        return readWholeFile(scratch.file(name));
    }

    static platform::Event event(platform::EventKind kind, platform::WindowId window = 1,
                                 std::uint32_t param = 0) {
        return platform::Event{kind, window, param};
    }

    bool passedOn() const {
        for (const std::string& c : fake->calls) {
            if (c == "default") {
                return true;
            }
        }
        return false;
    }

    bool called(const std::string& what) const {
        for (const std::string& c : fake->calls) {
            if (c == what) {
                return true;
            }
        }
        return false;
    }

    std::shared_ptr<std::vector<std::shared_ptr<gfx::DeviceRecord>>> devices =
        std::make_shared<std::vector<std::shared_ptr<gfx::DeviceRecord>>>();
    ScratchFolder scratch;
    platform::RecordingMessageBoxes recorder;
    FakeWindowSystem* fake = nullptr;
    std::unique_ptr<ProbeSaver> saver;

  private:
    platform::ScopedMessageBoxSink boxes_;
};

}  // namespace app_test
