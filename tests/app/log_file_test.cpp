/*
 * Checks the text log from opening to closing, when switched off, and when its file cannot be
 * created. The log is opened by a bare name and read back through the scratch folder, so that
 * folder must exist before open() is called.
 */
#include "app/log_file.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "platform/message_box.hpp"
#include "test_support.hpp"

namespace {

TEST(LogFile, LinesAsGivenWithCrLfFromStartToFinish) {
    app_test::ScratchFolder scratch;
    app::LogFile log;
    log.open("Saver_Log.txt");
    ASSERT_TRUE(log.isOpen);
    log.write("Create Saver Window complete");
    log.write("\xd1reate D3D complete");
    log.write("Could not find any compatible Direct3D\ndevices.");  // every line ends in CR LF
    log.write("one\r\ntwo\n");
    log.close();
    log.write("after the end");
    // A bare LF becomes CR LF while an existing CR LF is not doubled, and byte 0xD1 passes through
    // unchanged. The write after close() leaves no trace.
    EXPECT_EQ(app_test::readWholeFile(scratch.file("Saver_Log.txt")),
              "Log started\r\nCreate Saver Window complete\r\n\xd1reate D3D complete\r\n"
              "Could not find any compatible Direct3D\r\ndevices.\r\none\r\ntwo\r\n\r\n\r\nLog finished\r\n");
}

TEST(LogFile, SwitchedOffItCreatesNothing) {
    app_test::ScratchFolder scratch;
    app::LogFile log;
    log.enabled = false;
    log.open("Saver_Log.txt");
    log.write("x");
    log.close();
    EXPECT_FALSE(log.isOpen);
    EXPECT_FALSE(std::filesystem::exists(scratch.file("Saver_Log.txt")));
}

TEST(LogFile, AFileThatCannotBeMadeGivesOneWarningAndTheRunGoesOn) {
    app_test::ScratchFolder scratch;
    platform::RecordingMessageBoxes boxes;
    // Declared after `boxes`, so it is destroyed first and never outlives the recorder it sends
    // to.
    platform::ScopedMessageBoxSink sink(boxes);
    app::LogFile log;
    log.open(scratch.file("no-such-folder/Saver_Log.txt"));
    EXPECT_FALSE(log.isOpen);
    log.write("ignored");
    log.close();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "Cant create log  file");
    EXPECT_EQ(boxes.shown[0].caption, "Warning");
    EXPECT_FALSE(boxes.shown[0].owned);
}

}  // namespace
