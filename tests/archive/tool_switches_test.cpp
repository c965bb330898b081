// Every command-line tool of ours answers --help with its usage and refuses a switch it does not
// know, instead of reading it as a file or folder name.

#include <sys/wait.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "archive_test_support.hpp"

namespace {

namespace fs = std::filesystem;

// Runs the built tools through the shell in an empty temporary directory and checks exit status,
// output and leftover files. runIn fills a ToolRun for each command and deletes its own capture
// files, so the directory must be empty again afterwards unless the tool itself wrote something.
struct ToolRun {
    int status = -1;
    std::string out;
    std::string err;
};

// The cd comes first so that the relative redirections land in dir. Paths are single-quoted and so
// must hold no single quote; arguments is left bare for the shell to split into words.
ToolRun runIn(const fs::path& dir, const fs::path& tool, const std::string& arguments) {
    const std::string command =
        "cd '" + dir.string() + "' && '" + tool.string() + "' " + arguments + " >stdout.txt 2>stderr.txt";
    const int raw = std::system(command.c_str());
    ToolRun r;
    // A shell that did not exit normally gives -1, which matches no expected status.
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    const archive_test::Bytes out = archive_test::readFile(dir / "stdout.txt");
    const archive_test::Bytes err = archive_test::readFile(dir / "stderr.txt");
    r.out.assign(out.begin(), out.end());
    r.err.assign(err.begin(), err.end());
    fs::remove(dir / "stdout.txt");
    fs::remove(dir / "stderr.txt");
    return r;
}

TEST(ToolSwitches, HelpGivesTheUsageAndAnUnknownSwitchIsRefused) {
    struct Tool {
        const char* name;
        // Exit status for an unknown switch, which differs between tools.
        int refusedStatus;
    };
    const Tool tools[] = {{"gravemoor-archive", 1},
                          {"gravemoor-assets", 2},
                          {"gravemoor-models", 2},
                          {"gravemoor-sounds", 2},
                          {"gravemoor-village", 2}};
    for (const Tool& tool : tools) {
        SCOPED_TRACE(tool.name);
        const fs::path exe = fs::path(GRAVEMOOR_BINARY_DIR) / "bin" / tool.name;
        // A missing tool ends the whole test here, so the tools after it are not run.
        ASSERT_TRUE(fs::exists(exe));
        archive_test::TempDir dir;
        const ToolRun help = runIn(dir.path(), exe, "--help");
        EXPECT_EQ(help.status, 0) << help.err;
        // Searching backwards from position 0 can match only at the very start, so text before the
        // usage fails.
        EXPECT_EQ(help.out.rfind("usage: " + std::string(tool.name), 0), 0u) << help.out;
        const ToolRun unknown = runIn(dir.path(), exe, "--bogus");
        EXPECT_EQ(unknown.status, tool.refusedStatus);
        EXPECT_NE(unknown.err.find("--bogus"), std::string::npos) << unknown.err;
        // Nothing was made of either as a name.
        EXPECT_TRUE(fs::is_empty(dir.path()));
    }
    archive_test::TempDir dir;
    const fs::path archive = fs::path(GRAVEMOOR_BINARY_DIR) / "bin" / "gravemoor-archive";
    // The switch stands before, after and without other operands. No a.rar exists here, so the
    // message check shows that the switch caused the failure.
    for (const char* arguments : {"create --bogus a.rar .", "extract a.rar x --bogus", "list --bogus"}) {
        const ToolRun r = runIn(dir.path(), archive, arguments);
        EXPECT_EQ(r.status, 1) << arguments;
        EXPECT_NE(r.err.find("unknown switch --bogus"), std::string::npos) << arguments << ": " << r.err;
    }
    EXPECT_TRUE(fs::is_empty(dir.path()));
}

}  // namespace
