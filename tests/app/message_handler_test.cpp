/*
 * Checks how the saver answers window events in its full-screen, test and preview modes. Each test
 * sets the saver's state directly, hands events to handleEvent, and then looks at the result, the
 * saver's fields and the calls noted by the fake window system. Two kinds of ending are kept
 * apart: a full shutdown, seen by its "beforeShutdown" call, and a mere request to leave the loop,
 * seen in quitRequested.
 */
#include <gtest/gtest.h>

#include "app_fixture.hpp"

namespace {

using app::SaverMode;
using platform::EventKind;

class MessageHandler : public app_test::AppFixture {
  protected:
    // A saver as `create` leaves it, without going through the desktop.
    void prepare(SaverMode mode) {
        saver->mode = mode;
        // Events in these tests are addressed to window 1, so the saver must take that id for its
        // main window.
        saver->mainWindow = 1;
        saver->log.enabled = true;
        // The log is really opened, so that a row which shuts down can prove that the teardown
        // closed it.
        saver->log.open("Saver_Log.txt");
    }
    bool shutDown() const { return called("beforeShutdown"); }
};

// One row of the exit table: a mode and an event, then what must follow. A result of 1 means the
// saver acted on the event. A result of 0 with passedOn false means it was swallowed, as with keys
// in the preview. Close ends the loop without shutting down, which is why shutsDown and endsLoop
// are separate.
struct ExitCase {
    SaverMode mode;
    EventKind kind;
    std::uint32_t param;
    platform::EventResult result;
    bool shutsDown;
    bool endsLoop;
    bool passedOn;
};

class ExitTable : public MessageHandler, public ::testing::WithParamInterface<ExitCase> {};

TEST_P(ExitTable, Row) {
    const ExitCase& c = GetParam();
    prepare(c.mode);
    EXPECT_EQ(saver->handleEvent(event(c.kind, 1, c.param)), c.result);
    EXPECT_EQ(shutDown(), c.shutsDown);
    EXPECT_EQ(saver->quitRequested, c.endsLoop);
    EXPECT_EQ(passedOn(), c.passedOn);
    if (c.shutsDown) {
        // The noted text gives the window first and then the timer id, so this is timer 7 of
        // window 1.
        EXPECT_TRUE(called("killTimer 1 7"));
        EXPECT_FALSE(saver->log.isOpen);
    }
}

INSTANTIATE_TEST_SUITE_P(EveryMode, ExitTable,
                         ::testing::Values(
                             // Keys, clicks and losing activation end the full-screen saver at once.
                             ExitCase{SaverMode::Saver, EventKind::KeyDown, 0, 1, true, true, false},
                             ExitCase{SaverMode::Saver, EventKind::LeftButtonDown, 0, 1, true, true, false},
                             ExitCase{SaverMode::Saver, EventKind::RightButtonDown, 0, 1, true, true, false},
                             ExitCase{SaverMode::Saver, EventKind::MiddleButtonDown, 0, 1, true, true, false},
                             ExitCase{SaverMode::Saver, EventKind::ActivateApp, 0, 1, true, true, false},
                             ExitCase{SaverMode::Saver, EventKind::ActivateApp, 1, 0, false, false, true},
                             // The cursor stays hidden over the saver.
                             ExitCase{SaverMode::Saver, EventKind::SetCursor, 0, 1, false, false, false},
                             // Closing ends the loop; the teardown follows after it.
                             ExitCase{SaverMode::Saver, EventKind::Close, 0, 1, false, true, false},
                             ExitCase{SaverMode::Saver, EventKind::Destroy, 0, 1, false, true, false},
                             // The test window survives keys, clicks and losing activation.
                             ExitCase{SaverMode::Test, EventKind::KeyDown, 0, 0, false, false, true},
                             ExitCase{SaverMode::Test, EventKind::LeftButtonDown, 0, 0, false, false, true},
                             ExitCase{SaverMode::Test, EventKind::RightButtonDown, 0, 0, false, false, true},
                             ExitCase{SaverMode::Test, EventKind::MiddleButtonDown, 0, 0, false, false, true},
                             ExitCase{SaverMode::Test, EventKind::ActivateApp, 0, 0, false, false, true},
                             ExitCase{SaverMode::Test, EventKind::SetCursor, 0, 0, false, false, true},
                             ExitCase{SaverMode::Test, EventKind::Close, 0, 1, false, true, false},
                             // The preview swallows keys and clicks and cannot be ended by them.
                             ExitCase{SaverMode::Preview, EventKind::KeyDown, 0, 0, false, false, false},
                             ExitCase{SaverMode::Preview, EventKind::LeftButtonDown, 0, 0, false, false,
                                      false},
                             ExitCase{SaverMode::Preview, EventKind::ActivateApp, 0, 0, false, false, false},
                             ExitCase{SaverMode::Preview, EventKind::SetCursor, 0, 0, false, false, true},
                             ExitCase{SaverMode::Preview, EventKind::Destroy, 0, 1, false, true, false}));

TEST_F(MessageHandler, TheThirtyFirstMoveEndsTheSaverWhenMovesMayEndIt) {
    for (SaverMode mode : {SaverMode::Saver, SaverMode::Test}) {
        // The fake's notes and the saver's fields outlast a round. Without this reset the second
        // mode would still see the first one's shutdown and its spent allowance.
        fake->calls.clear();
        saver->quitRequested = false;
        saver->mouseMoveAllowance = 30;
        saver->settings.exitOnMouseMove = true;
        prepare(mode);
        // Each of the first 30 moves uses up one of the allowance and returns 0; the next finds
        // none left and shuts the saver down.
        for (int i = 0; i < 30; ++i) {
            EXPECT_EQ(saver->handleEvent(event(EventKind::MouseMove)), 0);
        }
        EXPECT_FALSE(shutDown());
        EXPECT_EQ(saver->handleEvent(event(EventKind::MouseMove)), 1);
        EXPECT_TRUE(shutDown());
    }
}

TEST_F(MessageHandler, MovesNeverEndItWhenTheSettingIsOffOrInThePreview) {
    saver->settings.exitOnMouseMove = false;
    prepare(SaverMode::Saver);
    for (int i = 0; i < 100; ++i) {
        saver->handleEvent(event(EventKind::MouseMove));
    }
    EXPECT_FALSE(shutDown());
    // With the setting off, moves do not use up the allowance either, so it is still 30 after a
    // hundred of them.
    EXPECT_EQ(saver->mouseMoveAllowance, 30);

    // Now the setting would permit an exit, so the preview mode alone must hold it back.
    saver->settings.exitOnMouseMove = true;
    saver->mode = SaverMode::Preview;
    for (int i = 0; i < 100; ++i) {
        saver->handleEvent(event(EventKind::MouseMove));
    }
    EXPECT_FALSE(shutDown());
}

TEST_F(MessageHandler, ARefusedPasswordKeepsTheSaverAndTheNextMoveAsksAgain) {
    prepare(SaverMode::Saver);
    saver->settings.exitOnMouseMove = true;
    saver->isWin9x = true;
    int asked = 0;
    bool accept = false;
    // A nonzero answer accepts the password. The lambda reads `accept` by reference, so the test
    // can change the answer between events.
    saver->verifyPassword = [&](platform::WindowId window) {
        EXPECT_EQ(window, 1u);
        ++asked;
        return accept ? 1 : 0;
    };
    // Starts at 0 so that the change to 1 made by the refusal can be seen.
    saver->frameParity = 0;
    EXPECT_EQ(saver->handleEvent(event(EventKind::KeyDown)), 0);
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(shutDown());
    // A refusal leaves no moves in the allowance, so the very next mouse move asks for the
    // password again instead of waiting for 31 moves. The cursor is hidden again as well.
    EXPECT_EQ(saver->mouseMoveAllowance, 0);
    EXPECT_EQ(saver->frameParity, 1u);
    EXPECT_TRUE(fake->cursorHidden);

    accept = true;
    EXPECT_EQ(saver->handleEvent(event(EventKind::MouseMove)), 1);
    EXPECT_EQ(asked, 2);
    EXPECT_TRUE(shutDown());
    // The callback is emptied during shutdown and cannot be asked again afterwards.
    EXPECT_FALSE(saver->verifyPassword);
}

TEST_F(MessageHandler, TimersCountFramesAndEndThePreviewStart) {
    prepare(SaverMode::Preview);
    EXPECT_EQ(saver->handleEvent(event(EventKind::User)), 0);
    // The User event starts timer 1 on window 1 with a period of 500 ms. Its first tick clears
    // previewStarting and kills the timer, so it fires only once.
    EXPECT_TRUE(called("setTimer 1 1 500"));
    saver->previewStarting = true;
    saver->handleEvent(event(EventKind::Timer, 1, app::kPreviewTimer));
    EXPECT_FALSE(saver->previewStarting);
    EXPECT_TRUE(called("killTimer 1 1"));

    // The tick moves the frames counted so far into framesPerSecond and starts again from 0, so 57
    // frames are reported as 57 and are not added to the next count.
    saver->frameCount = 57;
    saver->handleEvent(event(EventKind::Timer, 1, app::kFrameRateTimer));
    EXPECT_EQ(saver->framesPerSecond, 57u);
    EXPECT_EQ(saver->frameCount, 0u);
}

TEST_F(MessageHandler, ThePreviewLoadsItsPictureOnCreateAndDrawsItUnscaled) {
    prepare(SaverMode::Preview);
    saver->handleEvent(event(EventKind::Create));
    ASSERT_TRUE(saver->previewBitmap.has_value());
    EXPECT_EQ(saver->handleEvent(event(EventKind::Paint)), 0);
    ASSERT_EQ(fake->drawn.size(), 1u);
    EXPECT_TRUE(called("draw 1 at 0,0"));
    const platform::Image& image = fake->drawn[0];
    // The picture has 3 columns and 2 rows stored from the top, so the last pixel is at 1 x 3 + 2
    // = 5. Pixels read as alpha, red, green, blue: 0xFF0A141E is opaque with red 10, green 20 and
    // blue 30.
    EXPECT_EQ(image.width, 3);
    EXPECT_EQ(image.height, 2);
    EXPECT_EQ(image.pixels[0], 0xFFFF0000u);  // top-left: red
    EXPECT_EQ(image.pixels[5], 0xFF0A141Eu);  // bottom-right

    // Outside the preview a paint is the window system's.
    fake->calls.clear();
    fake->drawn.clear();
    saver->mode = SaverMode::Saver;
    // Dropping the picture first shows that Create in the full-screen mode does not load one;
    // otherwise the preview's copy would still be there.
    saver->previewBitmap.reset();
    saver->handleEvent(event(EventKind::Create));
    EXPECT_FALSE(saver->previewBitmap.has_value());
    saver->handleEvent(event(EventKind::Paint));
    EXPECT_TRUE(fake->drawn.empty());
    EXPECT_TRUE(passedOn());
}

}  // namespace
