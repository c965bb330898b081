#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "app/offscreen_window_system.hpp"
#include "app_fixture.hpp"
#include "platform/gfx/gl/gl_context.hpp"
#include "render/device_creation.hpp"
#include "render/texture_manager.hpp"

namespace {

using platform::EventKind;

class SaverDevice : public app_test::AppFixture {};

TEST_F(SaverDevice, NoDriverIsTheEnumerationsFailureAnErrorBoxAndExitStatusOne) {
    saver->driverFactory = [this](std::unique_ptr<gfx::Driver>&) {
        saver->enumeration.driverFailure = "no OpenGL 3.3 core context";
        return gfx::kFail;
    };
    start("/s");
    EXPECT_FALSE(saver->mayRun);
    EXPECT_TRUE(fake->windows.empty());
    saver->run();
    const std::string text =
        "Could not create an OpenGL 3.3 context\n(no OpenGL 3.3 core context).\n"
        "Check that the Mesa or vendor OpenGL driver\nis installed on your system.";
    ASSERT_EQ(recorder.shown.size(), 1u);
    EXPECT_EQ(recorder.shown[0].text, text);
    EXPECT_EQ(recorder.shown[0].caption, "Error!");
    EXPECT_EQ(recorder.shown[0].icon, platform::MessageBoxIcon::Error);
    EXPECT_EQ(saver->exitStatus(), 1);
    // The log's lines end in CR LF, those inside the text too.
    EXPECT_EQ(logText(),
              "Log started\r\nCould not create an OpenGL 3.3 context\r\n(no OpenGL 3.3 core context).\r\n"
              "Check that the Mesa or vendor OpenGL driver\r\nis installed on your system.\r\n");
}

TEST_F(SaverDevice, TheRunTakesTheModeTheHardwareOffersAndTheTeardownRestoresTheRamp) {
    std::filesystem::create_directories(scratch.path() / "config/gravemoor");
    // 1280 x 1024 x 16 with 4 samples is not offered; the desktop settings are off; gamma 200.
    app_test::writeWholeFile(
        saver->registryPath,
        "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Velkaro Studio\\Gravemoor 3D Screensaver]\n"
        "\"UseDesktopSettings\"=dword:00000001\n\"Width\"=dword:00000500\n"
        "\"Height\"=dword:00000400\n\"BitCount\"=dword:00000010\n\"FSAA\"=dword:00000004\n"
        "\"GmCntrl\"=dword:000000c8\n");
    start("/s");
    fake->script = {event(EventKind::KeyDown)};
    saver->run();
    EXPECT_EQ(saver->exitStatus(), 0);
    EXPECT_EQ(saver->settings.width, 640);
    EXPECT_EQ(saver->settings.height, 480);
    EXPECT_EQ(saver->settings.bitCount, 32);
    EXPECT_EQ(saver->settings.fsaa, 0);
    ASSERT_EQ(devices->size(), 1u);
    const gfx::DeviceRecord& record = *devices->front();
    EXPECT_EQ(record.params.backBufferWidth, 640u);
    EXPECT_FALSE(record.params.windowed);
    // Made with the ramp for 200, left with the identity: two ramps were set.
    EXPECT_EQ(std::count(record.calls.begin(), record.calls.end(), "SetGammaRamp(1)"), 2);
    EXPECT_EQ(record.gamma, gfx::GammaRamp::identity());
    // The loading screen's two frames (the key came before the loop drew one), and no device left.
    EXPECT_EQ(record.presentCount, 2u);
    EXPECT_FALSE(saver->device);
    EXPECT_EQ(render::textureManager().device(), nullptr);
}

// Notes the elapsed time of every frame it is handed.
class TimedSaver : public app::SceneSaver {
  public:
    void frameMove(gfx::Device& device, float elapsedMs) override {
        elapsed.push_back(elapsedMs);
        SceneSaver::frameMove(device, elapsedMs);
    }
    void initAfterLoad() override {}
    void beforeShutdown() override {}
    std::vector<float> elapsed;
};

TEST_F(SaverDevice, ARecordingDrawsItsFramesOffscreenAtTheFixedStepAndEnds) {
    TimedSaver recorder;
    recorder.setWindowSystem(std::make_unique<app::OffscreenWindowSystem>(320, 200));
    recorder.driverFactory = app_test::recordingDrivers(devices);
    recorder.registryPath = saver->registryPath;
    const std::string folder = scratch.file("frames");
    recorder.developer.record = true;
    recorder.developer.recordDirectory = folder;
    recorder.developer.frames = 3;
    recorder.developer.stepMs = 40;
    recorder.create("gravemoor");  // no switch: the recording runs the saver all the same
    ASSERT_TRUE(recorder.mayRun);
    EXPECT_EQ(recorder.mode, app::SaverMode::Saver);
    recorder.run();
    EXPECT_EQ(recorder.exitStatus(), 0);
    EXPECT_EQ(recorder.elapsed, (std::vector<float>{40.0f, 40.0f, 40.0f}));
    for (const char* name : {"loading.png", "frame_0000.png", "frame_0001.png", "frame_0002.png"}) {
        EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(folder) / name)) << name;
    }
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(folder) / "frame_0003.png"));
    ASSERT_FALSE(devices->empty());
    EXPECT_EQ(devices->back()->params.backBufferWidth, 320u);  // the offscreen desktop's size
}

TEST_F(SaverDevice, NothingOfTheOpenGlDeviceOutlivesTheTeardown) {
    // The saver lives on after its run, as the entry point's static one does until the process
    // exits: whatever it still held of the device would reach a context whose window is gone.
    struct NotingSaver : app::SceneSaver {
        void render(gfx::Device& device) override {
            snapshotMade = snapshotMade || scene->shotTransition().available();
            SceneSaver::render(device);
        }
        bool snapshotMade = false;
    } benchmark;
    benchmark.setWindowSystem(std::make_unique<app::OffscreenWindowSystem>(320, 200));
    benchmark.registryPath = saver->registryPath;
    benchmark.developer.benchmark = true;
    benchmark.developer.frames = 2;
    benchmark.developer.stepMs = 40;
    benchmark.create("gravemoor");
    ASSERT_TRUE(benchmark.mayRun);
    benchmark.run();
    if (benchmark.exitStatus() != 0) {
        GTEST_SKIP() << "no headless OpenGL 3.3 here";
    }
    ASSERT_TRUE(benchmark.snapshotMade) << "the run held no cross-fade snapshot";
    EXPECT_EQ(gfx::gl::liveContextCount(), 0);
}

}  // namespace
