/*
 * Drives the screensaver from its command line to its exit status against a fake window system,
 * and checks the windows, log, message boxes, locks and settings files that result. A test first
 * prepares what the start reads, such as the display list, the stored settings or the developer
 * switches, then calls start(), queues events and calls run(). Events in script are waiting
 * already, while those in arrivals come after a delay. The fake keeps its calls in the order they
 * were made, which is how the tests check the sequence of the teardown.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>

#include "app_fixture.hpp"
#include "platform/instance_lock.hpp"
#include "platform/termination_signal.hpp"

namespace {

using app::SaverMode;
using platform::EventKind;

class SaverRun : public app_test::AppFixture {
  protected:
    // A call that was never made gets the list's size, which lies past each real index. EXPECT_LT
    // therefore fails when its left-hand call is missing, but not when the right-hand one is, so
    // the last call of a chain needs a check of its own, as calls.back() gives "destroy 1".
    std::size_t indexOf(const std::string& what) const {
        for (std::size_t i = 0; i < fake->calls.size(); ++i) {
            if (fake->calls[i] == what) {
                return i;
            }
        }
        return fake->calls.size();
    }
};

TEST_F(SaverRun, FullScreenOnEveryAttachedDisplayAndAKeyEndsIt) {
    // The rectangles hold edges, not sizes: screen-0 is 1920 by 1080 and lies to the right of
    // screen-2, whose top edge is at -200. The detached screen-1 still counts in displayCount and
    // keeps its place in displays, but gets no window, so three displays give two windows.
    fake->displayList = {
        platform::DisplayInfo{"screen-0", "monitor-0", true, true, {1280, 0, 3200, 1080}},
        platform::DisplayInfo{"screen-1", "monitor-1", false, false, {}},
        platform::DisplayInfo{"screen-2", "monitor-2", true, false, {0, -200, 1280, 824}},
    };
    start("/s");
    ASSERT_TRUE(saver->mayRun);
    EXPECT_EQ(saver->mode, SaverMode::Saver);
    EXPECT_EQ(saver->displayCount, 3u);
    ASSERT_EQ(fake->windows.size(), 2u);
    const auto& main = fake->windows[0];
    const auto& other = fake->windows[1];
    EXPECT_EQ(main.desc.style, platform::WindowStyle::FullScreenPopup);
    EXPECT_EQ(main.desc.rect, (platform::Rect{1280, 0, 3200, 1080}));  // the primary, where it lies
    EXPECT_EQ(main.desc.title, "Gravemoor 3D Screensaver");
    EXPECT_EQ(main.desc.owner, platform::kNoWindow);
    EXPECT_TRUE(main.iconGiven);
    EXPECT_EQ(other.desc.rect, (platform::Rect{0, -200, 1280, 824}));
    EXPECT_EQ(other.desc.owner, main.id);  // the first window owns the rest
    EXPECT_EQ(saver->mainWindow, main.id);
    EXPECT_EQ(saver->displays[1].window, platform::kNoWindow);
    EXPECT_EQ(saver->displays[2].window, other.id);
    EXPECT_TRUE(fake->cursorHidden);
    EXPECT_LT(indexOf("beforeWindows"), indexOf("hideCursor"));

    fake->script = {event(EventKind::MouseMove), event(EventKind::KeyDown, 2)};
    saver->run();
    EXPECT_EQ(saver->exitStatus(), 0);
    EXPECT_EQ(logText(), "Log started\r\n" + app_test::kEnumeratedLog + "Create Saver Window complete\r\n" +
                             app_test::kDeviceLog + "All Data Was Loaded.\r\n\r\nLog finished\r\n");
    // The teardown in its order, then the windows go.
    const std::size_t before = indexOf("beforeShutdown");
    // Each call is the left side of the next check, so a step missing from the teardown fails here
    // just as a step out of order does.
    EXPECT_LT(indexOf("setTimer 1 7 1000"), before);
    EXPECT_LT(before, indexOf("finalCleanup"));
    EXPECT_LT(indexOf("finalCleanup"), indexOf("killTimer 1 7"));
    EXPECT_LT(indexOf("killTimer 1 7"), indexOf("destroy 1"));
    // Window 1 owns window 2 and has to be the last to go. By then window 2 must be gone as well,
    // whichever call removed it.
    EXPECT_EQ(fake->calls.back(), "destroy 1");
    EXPECT_FALSE(fake->isWindow(2));
    EXPECT_TRUE(recorder.shown.empty());
}

TEST_F(SaverRun, AMovingMouseNeitherHoldsBackFramesNorDelaysTheKeyThatEndsTheSaver) {
    // The pointer moving at 1000 Hz, then a key: every pass takes all that waits and still draws
    // its frame, so frames go on while the mouse moves and the key ends it at once.
    start("/s");
    // The first number is the delay in milliseconds after the previous arrival. Each pair thus
    // comes 1 ms after the last one, and the 300 pairs spread over about 300 ms.
    for (int i = 0; i < 300; ++i) {
        fake->arrivals.push_back({1, event(EventKind::SetCursor)});
        fake->arrivals.push_back({0, event(EventKind::MouseMove)});
    }
    fake->arrivals.push_back({1, event(EventKind::KeyDown)});
    saver->run();
    ASSERT_FALSE(devices->empty());
    EXPECT_TRUE(fake->arrivals.empty());
    // An "idle close" among the calls would mean that the run ended for want of events and not
    // because of the key.
    EXPECT_FALSE(called("idle close"));
    EXPECT_TRUE(called("beforeShutdown"));
    // Taken one event a pass, the 600 events would leave no pass free for a frame.
    EXPECT_GE(devices->front()->presentCount, 10u);
}

TEST_F(SaverRun, MovesWaitingTogetherCountAsOneTowardsTheMoveThatEndsIt) {
    std::filesystem::create_directories(scratch.path() / "config/gravemoor");
    // The settings are read during start(), so the file has to be there first. Stored flags use 1
    // for off and 2 for on, hence the 2 here.
    app_test::writeWholeFile(saver->registryPath,
                             "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Velkaro Studio\\Gravemoor 3D "
                             "Screensaver]\n\"ExitOnMouseMove\"=dword:00000002\n");
    start("/t", false);
    // These moves wait together before the loop begins. Counted singly, 100 of them would use up
    // the allowance and end the run before the Close arrives.
    for (int i = 0; i < 100; ++i) {
        fake->script.push_back(event(EventKind::MouseMove));
    }
    fake->arrivals.push_back({100, event(EventKind::Close)});
    saver->run();
    EXPECT_TRUE(fake->script.empty());
    EXPECT_TRUE(fake->arrivals.empty());
    // The allowance starts at 30 and the whole batch costs one, which leaves 29.
    // StoredSettingsRuleTheRun shows the other end of the count: 30 separate moves use it up and
    // the next one ends the run.
    EXPECT_EQ(saver->mouseMoveAllowance, 29);
}

TEST_F(SaverRun, ASaveThatFailsSaysWhyAndTheProcessEndsWithStatusOne) {
    // A file where the settings folder should be: nothing can be saved.
    std::filesystem::create_directories(scratch.path() / "config");
    // registryPath lies inside config/gravemoor, so a plain file of that name keeps both the
    // folder and the settings file from being made.
    app_test::writeWholeFile(scratch.file("config/gravemoor"), "in the way");
    saver->beginSettingsWrite();
    saver->writeExtraSettings();
    // The failure shows up only here, in the commit, which returns false, shows the message box
    // and sets the exit status. No start() or run() is needed for that.
    EXPECT_FALSE(saver->commitSettingsWrite());
    ASSERT_EQ(recorder.shown.size(), 1u);
    const std::string& text = recorder.shown[0].text;
    const std::string start = "The settings could not be saved to " + saver->registryPath + ": ";
    // The reason after the colon comes from the system and may differ, so only the fixed beginning
    // is compared. The two checks below then ask for at least one character of reason before the
    // closing full stop.
    EXPECT_EQ(text.substr(0, start.size()), start);
    EXPECT_GT(text.size(), start.size() + 1);
    EXPECT_EQ(text.back(), '.');
    EXPECT_EQ(saver->exitStatus(), 1);
    EXPECT_EQ(app_test::readWholeFile(scratch.file("config/gravemoor")), "in the way");
}

TEST_F(SaverRun, TheTestWindowOutlivesKeysAndEndsThroughTheTeardownWhenClosed) {
    start("/t");
    ASSERT_EQ(fake->windows.size(), 1u);
    const auto& window = fake->windows[0];
    EXPECT_EQ(window.desc.style, platform::WindowStyle::Captioned);
    // These are edges again: the test window is 600 by 400, with its corner at 50, 50.
    EXPECT_EQ(window.desc.rect, (platform::Rect{50, 50, 650, 450}));
    EXPECT_EQ(window.desc.title, "Gravemoor 3D Screensaver");

    // The Close stands last, behind the key, the buttons and the loss of activation, none of which
    // may end a test window.
    fake->script = {event(EventKind::KeyDown), event(EventKind::LeftButtonDown),
                    event(EventKind::RightButtonDown), event(EventKind::ActivateApp, 1, 0),
                    event(EventKind::Close)};
    saver->run();
    EXPECT_TRUE(fake->script.empty());
    EXPECT_FALSE(called("idle close"));
    // A close does not call requestClose, but the teardown still runs once.
    EXPECT_EQ(std::count(fake->calls.begin(), fake->calls.end(), "beforeShutdown"), 1);
    EXPECT_TRUE(logText().ends_with("All Data Was Loaded.\r\n\r\nLog finished\r\n"));
}

TEST_F(SaverRun, TheStampSwitchMarksTheLoadingScreenAndTheFirstSceneFrameOnceInAnyMode) {
    // A window of its own draws many frames before the close; only the first is stamped.
    saver->developer.stamp = true;
    start("/t");
    fake->arrivals.push_back({40, event(EventKind::Close)});
    // The capture has to begin before run(), since the loading screen is drawn and stamped in
    // there too.
    testing::internal::CaptureStdout();
    saver->run();
    const std::string out = testing::internal::GetCapturedStdout();
    ASSERT_FALSE(devices->empty());
    // The loading screen alone presents two frames, so a count of three or more proves that the
    // loop drew the scene as well.
    EXPECT_GE(devices->front()->presentCount, 3u);
    EXPECT_EQ(out, "loading-frame\nfirst-frame\n");
}

TEST_F(SaverRun, StoredSettingsRuleTheRun) {
    std::filesystem::create_directories(scratch.path() / "config/gravemoor");
    // ExitOnMouseMove 2 reads as true, and UPS 1 turns fireRendering off. The flags are checked
    // after the run, so they must also last through it.
    app_test::writeWholeFile(
        saver->registryPath,
        "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Velkaro Studio\\Gravemoor 3D Screensaver]\n"
        "\"ExitOnMouseMove\"=dword:00000002\n\"UPS\"=dword:00000001\n");
    start("/t", false);
    // Moves far enough apart to fall into passes of their own: the 31st ends the test window.
    for (int i = 0; i < 31; ++i) {
        fake->arrivals.push_back({20, event(EventKind::MouseMove)});
    }
    saver->run();
    EXPECT_TRUE(saver->settings.exitOnMouseMove);
    EXPECT_FALSE(saver->fireRendering);
    // No move is left over and there was no idle close, so it was the last of the 31 moves that
    // ended the run, neither an earlier one nor a lack of events.
    EXPECT_TRUE(fake->arrivals.empty());
    EXPECT_FALSE(called("idle close"));
    // The saver never writes the settings back.
    EXPECT_EQ(app_test::readWholeFile(saver->registryPath).find("Width"), std::string::npos);
}

TEST_F(SaverRun, ThePreviewDrawsIntoItsParentAndEndsWithIt) {
    start("/p 1234");
    ASSERT_EQ(fake->windows.size(), 1u);
    EXPECT_EQ(fake->windows[0].desc.style, platform::WindowStyle::Child);
    // The number after /p is the handle of the parent window. It is kept in argWindow and the
    // saver's own window becomes its child.
    EXPECT_EQ(fake->windows[0].desc.parent, 1234u);
    EXPECT_EQ(saver->argWindow, 1234u);
    // The start loop waited for the first tick of its timer.
    EXPECT_LT(indexOf("setTimer 1 1 500"), indexOf("killTimer 1 1"));
    EXPECT_FALSE(saver->previewStarting);

    // A key must not end a preview. The second Paint comes after the key, so two drawings show
    // that the preview went on until its Destroy.
    fake->script = {event(EventKind::Paint), event(EventKind::KeyDown), event(EventKind::Paint),
                    event(EventKind::Destroy)};
    saver->run();
    EXPECT_EQ(fake->drawn.size(), 2u);
    // Unlike the full-screen run, the preview logs neither the device lines nor the loading of the
    // data.
    EXPECT_EQ(logText(), "Log started\r\n" + app_test::kEnumeratedLog +
                             "Create Saver Window complete\r\n\r\nLog finished\r\n");
    EXPECT_EQ(saver->exitStatus(), 0);
}

TEST_F(SaverRun, APreviewWithoutAWindowEndsQuietly) {
    start("/p");
    EXPECT_EQ(saver->mode, SaverMode::Preview);
    EXPECT_FALSE(saver->mayRun);
    EXPECT_TRUE(fake->windows.empty());
    // Calling run() after a refused start has to be harmless: it sets no timer, shows no box and
    // leaves the exit status at 0. The log then ends without its "Log finished" line.
    saver->run();
    EXPECT_FALSE(called("setTimer 0 1 500"));
    EXPECT_TRUE(recorder.shown.empty());
    EXPECT_EQ(saver->exitStatus(), 0);
    EXPECT_EQ(logText(), "Log started\r\n" + app_test::kEnumeratedLog +
                             "Cannot create Saver Window!\r\nCreate Saver Window complete\r\n");
}

TEST_F(SaverRun, NoWindowMeansNoDeviceAnErrorBoxAndExitStatusOne) {
    fake->refuseWindows = true;
    start("/s");
    // In this mode a refused window does not clear mayRun, unlike a preview without a parent. The
    // run goes ahead, fails for want of a device and still closes its log.
    EXPECT_TRUE(saver->mayRun);
    saver->run();
    ASSERT_EQ(recorder.shown.size(), 1u);
    EXPECT_EQ(recorder.shown[0].text, "Could not find any compatible OpenGL 3.3\ndevices.");
    EXPECT_EQ(recorder.shown[0].caption, "Error!");
    EXPECT_EQ(recorder.shown[0].icon, platform::MessageBoxIcon::Error);
    EXPECT_EQ(saver->exitStatus(), 1);
    EXPECT_EQ(logText(),
              "Log started\r\n" + app_test::kEnumeratedLog +
                  "Cannot create Saver Window!\r\nCreate Saver Window complete\r\n"
                  "Cant create HAL D3D_Device, try use safe mode.\r\nCant create any HAL D3D_Device!\r\n"
                  "\r\nLog finished\r\n");
}

TEST_F(SaverRun, AnotherSaverOrAnOpenDialogEndsEveryModeSilently) {
    for (platform::LockKind held : {platform::LockKind::Saver, platform::LockKind::Dialog}) {
        // Locks conflict between two InstanceLocks objects of one process too, so no second
        // process is needed. The object lives for one round of the loop, so each kind of lock is
        // tried by itself.
        platform::InstanceLocks other;
        ASSERT_TRUE(other.acquire(held));
        for (const char* line : {"/s", "/t", "/p 77", "/c", "", "/a 5"}) {
            auto ws = std::make_unique<app_test::FakeWindowSystem>();
            // The pointer is taken before the move because setWindowSystem() receives the
            // ownership. It is used only while second is alive.
            app_test::FakeWindowSystem* windows = ws.get();
            windows->displayList = fake->displayList;
            app::SceneSaver second;
            second.setWindowSystem(std::move(ws));
            second.driverFactory = app_test::recordingDrivers();
            second.registryPath = saver->registryPath;
            second.create(std::string("gravemoor ") + line);
            EXPECT_FALSE(second.mayRun) << line;
            second.run();
            EXPECT_TRUE(windows->windows.empty()) << line;
            EXPECT_EQ(second.exitStatus(), 0) << line;
        }
    }
    EXPECT_TRUE(recorder.shown.empty());
    EXPECT_FALSE(std::filesystem::exists(saver->registryPath));
}

TEST_F(SaverRun, AnOffscreenRunNeitherTakesALockNorYieldsToOne) {
    platform::InstanceLocks saverAndDialog;
    ASSERT_TRUE(saverAndDialog.acquire(platform::LockKind::Saver));
    ASSERT_TRUE(saverAndDialog.acquire(platform::LockKind::Dialog));
    saver->developer.benchmark = true;
    saver->developer.frames = 2;
    start("");
    EXPECT_TRUE(saver->mayRun);
    // The foreign lock has to be released first, or it would hide the answer. If the Saver lock is
    // then free, the offscreen run took none itself.
    saverAndDialog.release(platform::LockKind::Saver);
    EXPECT_FALSE(platform::InstanceLocks().heldElsewhere(platform::LockKind::Saver));
}

TEST_F(SaverRun, EachModeHoldsItsOwnLockWhileItRuns) {
    start("/t", false);
    // A fresh InstanceLocks object holds nothing, so whatever it reports as held elsewhere belongs
    // to the saver.
    EXPECT_TRUE(platform::InstanceLocks().heldElsewhere(platform::LockKind::Saver));
    EXPECT_FALSE(platform::InstanceLocks().heldElsewhere(platform::LockKind::Dialog));
    // Destroying the saver gives its lock back. The pointer is null from here on, which is why
    // config below gets a desktop of its own and has its settings path spelled out.
    saver.reset();
    EXPECT_FALSE(platform::InstanceLocks().heldElsewhere(platform::LockKind::Saver));

    app::SceneSaver config;
    auto desktop = std::make_unique<app_test::FakeWindowSystem>();
    desktop->displayList = {platform::DisplayInfo{"screen-0", "monitor-0", true, true, {0, 0, 1024, 768}}};
    config.setWindowSystem(std::move(desktop));
    config.driverFactory = app_test::recordingDrivers();
    config.registryPath = scratch.file("config/gravemoor/registry.reg");
    config.create("gravemoor /c 99");
    EXPECT_EQ(config.argWindow, 99u);
    EXPECT_TRUE(platform::InstanceLocks().heldElsewhere(platform::LockKind::Dialog));
    EXPECT_FALSE(platform::InstanceLocks().heldElsewhere(platform::LockKind::Saver));
}

TEST_F(SaverRun, ConfigWithoutADisplaySaysSoAndFails) {
    // Without a switch the saver chooses the configuration, whose log has a file of its own,
    // Config_Log.txt.
    start("");
    EXPECT_EQ(saver->mode, SaverMode::Config);
    testing::internal::CaptureStderr();
    saver->run();
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(said, "gravemoor: the configuration dialog needs a display\n");
    EXPECT_EQ(saver->exitStatus(), 1);
    EXPECT_TRUE(fake->windows.empty());
    EXPECT_EQ(logText("Config_Log.txt"),
              "Log started\r\n" + app_test::kEnumeratedLog + "\r\nLog finished\r\n");
    EXPECT_FALSE(std::filesystem::exists(scratch.file("Saver_Log.txt")));
    EXPECT_FALSE(std::filesystem::exists(saver->registryPath));
}

TEST_F(SaverRun, ConfigWithoutAnyDisplayAsksForOneBeforeTheAdapters) {
    fake->displayList.clear();
    testing::internal::CaptureStderr();
    // Here the capture already covers the start, and the log checked below has no enumeration
    // lines: with an empty display list the missing display is reported before the adapters are
    // looked at.
    start("/c");
    saver->run();
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "gravemoor: the configuration dialog needs a display\n");
    EXPECT_EQ(saver->exitStatus(), 1);
    EXPECT_TRUE(recorder.shown.empty());  // no adapter error
    EXPECT_EQ(logText("Config_Log.txt"), "Log started\r\n\r\nLog finished\r\n");
}

TEST_F(SaverRun, PasswordChangeEndsAtOnceWithoutLogOrSettings) {
    start("/a 42");
    EXPECT_EQ(saver->mode, SaverMode::PasswordChange);
    EXPECT_EQ(saver->argWindow, 42u);
    saver->run();
    EXPECT_TRUE(fake->windows.empty());
    // The folder "run" is the only entry allowed at the top level, so a log or a config folder
    // would each fail the test.
    for (const auto& entry : std::filesystem::directory_iterator(scratch.path())) {
        EXPECT_EQ(entry.path().filename(), "run") << entry.path();
    }
}

TEST_F(SaverRun, WithoutTheLogSwitchNoModeWritesALog) {
    for (const char* line : {"/s", "/t", "/p 3", "/c", "/a"}) {
        auto ws = std::make_unique<app_test::FakeWindowSystem>();
        ws->displayList = fake->displayList;
        ws->idleLimit = 5;
        // The saver is destroyed at the end of each round, which frees its lock. If it lived on,
        // the next mode would be refused at its start and the check would pass without having run
        // it.
        app::SceneSaver run;
        run.setWindowSystem(std::move(ws));
        run.driverFactory = app_test::recordingDrivers();
        run.setDialogRunner(app_test::noDisplay);
        run.registryPath = saver->registryPath;
        run.create(std::string("gravemoor ") + line);
        run.run();
    }
    for (const auto& entry : std::filesystem::directory_iterator(scratch.path())) {
        const std::string name = entry.path().filename().string();
        EXPECT_TRUE(name == "run" || name == "config") << name;
    }
}

TEST_F(SaverRun, ATerminationSignalDuringTheStartEndsTheRunThroughTheTeardown) {
    // The block runs in a child process, so the handlers, the signal and the exit stay out of the
    // other tests. Failed expectations in there would not reach the parent, so the results are
    // folded into the exit code: 0 for good, 3 for bad.
    EXPECT_EXIT(
        {
            platform::installTerminationHandlers();
            start("/s");
            std::raise(SIGTERM);  // arrives before the loop: must not be forgotten
            saver->run();
            const bool ok = !called("idle close") && called("beforeShutdown") &&
                            logText().ends_with("\r\nLog finished\r\n");
            std::exit(ok ? 0 : 3);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(SaverRun, TheSceneSaversFireFlagIsReadWrittenAndReset) {
    saver->fireRendering = false;
    saver->writeExtraSettings();  // outside a write: nothing
    EXPECT_FALSE(std::filesystem::exists(saver->registryPath));
    // The dialog's OK: the thirteen values and the flag in one file.
    saver->beginSettingsWrite();
    saver->writeExtraSettings();
    // Between begin and commit the values are only gathered; the file appears with the commit.
    EXPECT_FALSE(std::filesystem::exists(saver->registryPath));
    ASSERT_TRUE(saver->commitSettingsWrite());
    const std::string written = app_test::readWholeFile(saver->registryPath);
    EXPECT_NE(written.find("\"UPS\"=dword:00000001"), std::string::npos);
    EXPECT_NE(written.find("\"MusicVolume\"=dword:"), std::string::npos);
    // The flag is set to the opposite of the stored value, so that reading it back has to change
    // it.
    saver->fireRendering = true;
    saver->readExtraSettings();
    EXPECT_FALSE(saver->fireRendering);
    saver->restoreExtraDefaults();
    EXPECT_TRUE(saver->fireRendering);  // the shipped PS_Fire

    struct Controls : app::DialogControls {
        void setChecked(int id, bool on) override {
            log.push_back("check " + std::to_string(id) + (on ? " on" : " off"));
        }
        void setEnabled(int id, bool on) override {
            log.push_back("enable " + std::to_string(id) + (on ? " on" : " off"));
        }
        std::vector<std::string> log;
    } dialog;
    // The defaults have just turned the flag on, so control 1112 must start out checked as well as
    // enabled.
    saver->initDialogExtra(dialog);
    EXPECT_EQ(dialog.log, (std::vector<std::string>{"check 1112 on", "enable 1112 on"}));
    // Command 1112 toggles the flag, here from true to false. Another control's command, 1011
    // below, leaves it alone; both return 0, so only the flag tells them apart.
    EXPECT_EQ(saver->dialogCommandExtra(dialog, {app::DialogMessage::Kind::Command, 1112}), 0);
    EXPECT_FALSE(saver->fireRendering);
    EXPECT_EQ(saver->dialogCommandExtra(dialog, {app::DialogMessage::Kind::Command, 1011}), 0);
    EXPECT_FALSE(saver->fireRendering);
}

}  // namespace
