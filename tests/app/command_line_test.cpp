#include "app/command_line.hpp"

#include <gtest/gtest.h>

namespace {

using app::SaverMode;

struct CommandLineCase {
    const char* text;
    SaverMode mode;
    std::uint64_t argWindow;
};

class CommandLineTable : public ::testing::TestWithParam<CommandLineCase> {};

TEST_P(CommandLineTable, ModeAndWindow) {
    const CommandLineCase& c = GetParam();
    std::uint64_t argWindow = 77;  // must be cleared whatever the line says
    EXPECT_EQ(app::parseCommandLine(c.text, argWindow), c.mode) << c.text;
    EXPECT_EQ(argWindow, c.argWindow) << c.text;
}

INSTANTIATE_TEST_SUITE_P(
    RealLines, CommandLineTable,
    ::testing::Values(
        // No switch at all, or nothing after the module path: the dialog.
        CommandLineCase{"gravemoor", SaverMode::Config, 0},
        CommandLineCase{"\"C:\\Program Files\\Gravemoor\\gravemoor.scr\"", SaverMode::Config, 0},
        CommandLineCase{"/usr/bin/gravemoor ", SaverMode::Config, 0},
        // The module path is skipped, so slashes and dashes inside it never count.
        CommandLineCase{"/usr/lib/gravemoor-3d/gravemoor /s", SaverMode::Saver, 0},
        CommandLineCase{"\"/opt/my-savers/gravemoor saver\" /t", SaverMode::Test, 0},
        CommandLineCase{"\"/opt/my-savers/gravemoor saver\"", SaverMode::Config, 0},
        CommandLineCase{"C:\\WINDOWS\\GRAVEM~1.SCR /S", SaverMode::Saver, 0},
        CommandLineCase{"gravemoor -s", SaverMode::Saver, 0},
        // Any other letter, and a switch with nothing after it, start the saver.
        CommandLineCase{"gravemoor /x", SaverMode::Saver, 0},
        CommandLineCase{"gravemoor /", SaverMode::Saver, 0},
        CommandLineCase{"gravemoor /T", SaverMode::Test, 0},
        // Preview in all its spellings.
        CommandLineCase{"gravemoor /p 1234", SaverMode::Preview, 1234},
        CommandLineCase{"gravemoor /p:1234", SaverMode::Preview, 1234},
        CommandLineCase{"gravemoor -P1234", SaverMode::Preview, 1234},
        CommandLineCase{"\"gravemoor\" /p \t 4194311", SaverMode::Preview, 4194311},
        CommandLineCase{"gravemoor /p", SaverMode::Preview, 0},
        CommandLineCase{"gravemoor /p 99999999999999999999999", SaverMode::Preview, UINT64_MAX},
        // The dialog with and without its owner window.
        CommandLineCase{"gravemoor /c", SaverMode::Config, 0},
        CommandLineCase{"gravemoor /c:5678", SaverMode::Config, 5678},
        CommandLineCase{"gravemoor -C 5678", SaverMode::Config, 5678},
        // Password change, with and without the window.
        CommandLineCase{"gravemoor /a 42", SaverMode::PasswordChange, 42},
        CommandLineCase{"gravemoor /a", SaverMode::PasswordChange, 0},
        // Only the first switch counts; the number is the first after its letter.
        CommandLineCase{"gravemoor /t /p 12", SaverMode::Test, 0},
        CommandLineCase{"gravemoor /p abc 12 34", SaverMode::Preview, 12},
        // An unterminated quoted path swallows the rest of the line.
        CommandLineCase{"\"gravemoor /s", SaverMode::Config, 0}, CommandLineCase{"", SaverMode::Config, 0}));

TEST(CommandLineText, QuotesTheModulePathSoItsBlanksAreSkipped) {
    const std::vector<std::string> args{"/home/me/My Savers/gravemoor", "/c"};
    const std::string text = app::commandLineText(args);
    EXPECT_EQ(text, "\"/home/me/My Savers/gravemoor\" /c");
    std::uint64_t window = 0;
    EXPECT_EQ(app::parseCommandLine(text, window), SaverMode::Config);

    // A quote in the path must not end the path early.
    const std::string quoted = app::commandLineText({"/tmp/a\"b /t/gravemoor", "/p", "9"});
    EXPECT_EQ(app::parseCommandLine(quoted, window), SaverMode::Preview);
    EXPECT_EQ(window, 9u);
}

TEST(DeveloperSwitches, AreTakenOffBeforeTheModeIsRead) {
    std::vector<std::string> args{"/usr/bin/gravemoor", "--log", "/c", "--frobnicate"};
    const app::DeveloperSwitches switches = app::takeDeveloperSwitches(args);
    EXPECT_TRUE(switches.log);
    ASSERT_EQ(switches.unknown.size(), 1u);
    EXPECT_EQ(switches.unknown[0], "--frobnicate");
    ASSERT_EQ(args.size(), 2u);
    std::uint64_t window = 0;
    // Left in, "--log" would have been read as the saver switch.
    EXPECT_EQ(app::parseCommandLine(app::commandLineText(args), window), SaverMode::Config);

    std::vector<std::string> plain{"gravemoor", "/s", "-x"};
    const app::DeveloperSwitches none = app::takeDeveloperSwitches(plain);
    EXPECT_FALSE(none.log);
    EXPECT_EQ(none.track, -1);
    EXPECT_EQ(plain.size(), 3u);
}

TEST(DeveloperSwitches, RecordingAndBenchmarkingTakeTheirValuesAlong) {
    std::vector<std::string> args{"gravemoor",      "--record",  "/tmp/out", "--frames", "12",
                                  "--size=320x200", "--step-ms", "25",       "--seed",   "7",
                                  "--benchmark",    "--track",   "12"};
    const app::DeveloperSwitches s = app::takeDeveloperSwitches(args);
    EXPECT_TRUE(s.record);
    EXPECT_EQ(s.recordDirectory, "/tmp/out");
    EXPECT_EQ(s.frames, 12u);
    EXPECT_EQ(s.width, 320u);
    EXPECT_EQ(s.height, 200u);
    EXPECT_EQ(s.stepMs, 25u);
    EXPECT_TRUE(s.seeded);
    EXPECT_EQ(s.seed, 7u);
    EXPECT_TRUE(s.benchmark);
    EXPECT_EQ(s.track, 12);
    EXPECT_TRUE(s.errors.empty());
    // Nothing is left for the mode: "--record" would have been the full-screen saver.
    ASSERT_EQ(args.size(), 1u);
    std::uint64_t window = 0;
    EXPECT_EQ(app::parseCommandLine(app::commandLineText(args), window), SaverMode::Config);

    for (const std::vector<std::string>& bad : {std::vector<std::string>{"g", "--frames", "x"},
                                                {"g", "--size", "12"},
                                                {"g", "--record"},
                                                {"g", "--frames", "0"},
                                                {"g", "--size", "99999x2"},
                                                {"g", "--track", "-3"}}) {
        std::vector<std::string> a = bad;
        EXPECT_FALSE(app::takeDeveloperSwitches(a).errors.empty()) << bad[1];
        EXPECT_EQ(a.size(), 1u) << bad[1];
    }
}

struct ModelViewCase {
    std::vector<std::string> args;
    std::string mesh, motion;
    float yaw;
    bool valid;
};

class ModelViewSwitches : public ::testing::TestWithParam<ModelViewCase> {};

TEST_P(ModelViewSwitches, TakeTheModelTheMotionAndTheAngle) {
    const ModelViewCase& c = GetParam();
    std::vector<std::string> args = c.args;
    const app::DeveloperSwitches s = app::takeDeveloperSwitches(args);
    EXPECT_EQ(s.errors.empty(), c.valid) << (s.errors.empty() ? "" : s.errors[0]);
    EXPECT_TRUE(s.unknown.empty());
    // Switches and their values are all taken off: none is left for the mode parser.
    EXPECT_EQ(args, std::vector<std::string>{"g"});
    if (c.valid) {
        EXPECT_EQ(s.showModel, c.mesh);
        EXPECT_EQ(s.showsModel(), !c.mesh.empty());
        EXPECT_EQ(s.motion, c.motion);
        EXPECT_FLOAT_EQ(s.yawDegrees, c.yaw);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, ModelViewSwitches,
    ::testing::Values(
        ModelViewCase{{"g", "--record", "out"}, "", "", 0.0f, true},
        ModelViewCase{
            {"g", "--record", "out", "--show-model", "Meshes/Crow.emd", "--motion", "Meshes/Crow1.esa"},
            "Meshes/Crow.emd",
            "Meshes/Crow1.esa",
            0.0f,
            true},
        ModelViewCase{
            {"g", "--yaw=-22.5", "--show-model=Meshes\\Crow.emd"}, "Meshes\\Crow.emd", "", -22.5f, true},
        ModelViewCase{
            {"g", "--show-model", "Meshes/Crow.emd", "--yaw", "90"}, "Meshes/Crow.emd", "", 90.0f, true},
        // Malformed angles and values that are missing.
        ModelViewCase{{"g", "--show-model", "Meshes/Crow.emd", "--yaw", "ninety"}, "", "", 0.0f, false},
        ModelViewCase{{"g", "--show-model", "Meshes/Crow.emd", "--yaw", "90deg"}, "", "", 0.0f, false},
        ModelViewCase{{"g", "--show-model", "Meshes/Crow.emd", "--yaw", "nan"}, "", "", 0.0f, false},
        ModelViewCase{{"g", "--show-model", "Meshes/Crow.emd", "--yaw="}, "", "", 0.0f, false},
        ModelViewCase{{"g", "--show-model"}, "", "", 0.0f, false},
        ModelViewCase{{"g", "--show-model="}, "", "", 0.0f, false},
        // A motion or an angle without a model would show nothing of what was asked.
        ModelViewCase{{"g", "--record", "out", "--motion", "Meshes/Crow1.esa"}, "", "", 0.0f, false},
        ModelViewCase{{"g", "--yaw", "45"}, "", "", 0.0f, false}));

struct WorldViewCase {
    std::vector<std::string> args;
    bool valid;
    std::array<float, 3> eye, lookAt;
};

class WorldViewSwitches : public ::testing::TestWithParam<WorldViewCase> {};

TEST_P(WorldViewSwitches, TakeTheEyeAndThePointLookedAt) {
    const WorldViewCase& c = GetParam();
    std::vector<std::string> args = c.args;
    const app::DeveloperSwitches s = app::takeDeveloperSwitches(args);
    EXPECT_EQ(s.errors.empty(), c.valid) << (s.errors.empty() ? "" : s.errors[0]);
    EXPECT_EQ(args, std::vector<std::string>{"g"});
    if (c.valid) {
        EXPECT_TRUE(s.worldView);
        EXPECT_EQ(s.eye, c.eye);
        EXPECT_EQ(s.lookAt, c.lookAt);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, WorldViewSwitches,
    ::testing::Values(
        WorldViewCase{
            {"g", "--show-model", "Meshes/env.EMD", "--eye", "95,-630,-1500", "--look-at=60,-700.5,-6e2"},
            true,
            {95, -630, -1500},
            {60, -700.5f, -600}},
        // Half a point, a word, a fourth number, or either one alone.
        WorldViewCase{
            {"g", "--show-model", "Meshes/env.EMD", "--eye", "1,2", "--look-at", "0,0,0"}, false, {}, {}},
        WorldViewCase{
            {"g", "--show-model", "Meshes/env.EMD", "--eye", "1,2,x", "--look-at", "0,0,0"}, false, {}, {}},
        WorldViewCase{
            {"g", "--show-model", "Meshes/env.EMD", "--eye", "1,2,3,4", "--look-at", "0,0,0"}, false, {}, {}},
        WorldViewCase{{"g", "--show-model", "Meshes/env.EMD", "--eye", "1,2,3"}, false, {}, {}},
        WorldViewCase{{"g", "--show-model", "Meshes/env.EMD", "--look-at", "1,2,3"}, false, {}, {}},
        // Without a model there is nothing to place in the world.
        WorldViewCase{{"g", "--eye", "1,2,3", "--look-at", "0,0,0"}, false, {}, {}}));

}  // namespace

namespace {

// Every row of the switch table is in the help, on a line of its own, and is taken off the
// command line with its value, whatever the switch.
TEST(DeveloperSwitchTable, EveryRowIsHelpedAndTakenWithItsValue) {
    const std::string help = app::developerSwitchesHelp();
    for (const app::DeveloperSwitch& row : app::developerSwitches()) {
        SCOPED_TRACE(std::string(row.name));
        std::string head =
            "\n  " + std::string(row.name) + (row.value.empty() ? " " : " " + std::string(row.value) + " ");
        EXPECT_NE(help.find(head), std::string::npos);
        std::vector<std::string> args = {"g", std::string(row.name)};
        if (!row.value.empty()) {
            args.push_back("1");
        }
        args.push_back("/s");
        const app::DeveloperSwitches s = app::takeDeveloperSwitches(args);
        EXPECT_TRUE(s.unknown.empty());
        EXPECT_EQ(args, (std::vector<std::string>{"g", "/s"}));
        if (!row.value.empty()) {
            std::vector<std::string> bare = {"g", std::string(row.name)};
            const app::DeveloperSwitches missing = app::takeDeveloperSwitches(bare);
            ASSERT_FALSE(missing.errors.empty());
            EXPECT_EQ(missing.errors[0], std::string(row.name) + " needs a value");
        }
    }
    std::vector<std::string> args = {"g", "--no-such-switch", "/s"};
    const app::DeveloperSwitches s = app::takeDeveloperSwitches(args);
    EXPECT_EQ(s.unknown, std::vector<std::string>{"--no-such-switch"});
    EXPECT_EQ(args, (std::vector<std::string>{"g", "/s"}));
}

}  // namespace
