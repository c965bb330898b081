// The gravemoor-archive command-line tool, run as a separate process.

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>

#include "archive_test_support.hpp"
#include "media/crc32.hpp"

namespace {

namespace fs = std::filesystem;
using archive_test::Bytes;

// The tool is run from the build folder, so it must be built before these tests run.
const fs::path kTool = fs::path(GRAVEMOOR_BINARY_DIR) / "bin" / "gravemoor-archive";

// A status of -1 means that the run did not end by a normal exit; no test expects it.
struct ToolRun {
    int status = -1;
    std::string out;
    std::string err;
};

// Keeps zero bytes too, since the length comes from the iterators and not from a terminator.
std::string asText(const Bytes& b) {
    return std::string(b.begin(), b.end());
}

// GoogleTest makes a new fixture object for each test, so each starts with an empty temporary
// folder that goes away with dir_.
class ArchiveTool : public ::testing::Test {
  protected:
    // Runs the tool through the shell and waits for it. The arguments go into the command line as
    // they are, so the caller quotes whatever the shell might split or alter.
    ToolRun run(const std::string& arguments) {
        // Both output files lie in the test's folder and are overwritten by the next run, which is
        // why their contents are copied into the result.
        const fs::path out = dir_.path() / "stdout";
        const fs::path err = dir_.path() / "stderr";
        const std::string command =
            "'" + kTool.string() + "' " + arguments + " >'" + out.string() + "' 2>'" + err.string() + "'";
        const int raw = std::system(command.c_str());
        ToolRun result;
        // A tool the shell cannot find gives 127, so it is not mistaken for the tool's own failure
        // status of 1.
        result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        result.out = asText(archive_test::readFile(out));
        result.err = asText(archive_test::readFile(err));
        return result;
    }

    // The quoted form is for command lines given to run(), the plain path below for file calls in
    // the test itself. The quoting holds for names without an apostrophe.
    std::string at(const std::string& name) const { return "'" + (dir_.path() / name).string() + "'"; }
    fs::path path(const std::string& name) const { return dir_.path() / name; }

    // Exit status 1, nothing on standard output, exactly one line on standard error.
    void expectFailure(const ToolRun& r, const std::string& mention) {
        EXPECT_EQ(r.status, 1);
        EXPECT_TRUE(r.out.empty());
        // On an empty string size() - 1 wraps to npos, which is also what find returns, so the
        // next check would pass. The assertion leaves only this helper; the calling test goes on.
        ASSERT_FALSE(r.err.empty());
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
        EXPECT_NE(r.err.find(mention), std::string::npos) << r.err;
    }

    // Three contents that behave differently when packed: random bytes that hardly shrink, an
    // empty file, and one byte repeated 3000 times that shrinks to almost nothing.
    void makeTree() {
        archive_test::writeFile(path("tree/Meshes/Crow.EMD"), archive_test::randomBytes(5000, 2));
        archive_test::writeFile(path("tree/Meshes/empty.bin"), Bytes{});
        archive_test::writeFile(path("tree/notes.txt"), Bytes(3000, 'n'));
    }

    archive_test::TempDir dir_;
};

// Zero-padded lower-case digits, as the tool prints them: 0x1f with 8 digits gives "0000001f".
std::string hex(std::uint32_t value, int digits) {
    char text[16];
    std::snprintf(text, sizeof text, "%0*x", digits, value);
    return text;
}

TEST_F(ArchiveTool, CreateThenListOneLinePerEntry) {
    makeTree();
    // Both passes write the same a.rar, so the second also replaces an existing archive.
    for (const bool stored : {false, true}) {
        SCOPED_TRACE(stored ? "stored" : "compressed");
        const ToolRun created =
            run(std::string("create ") + (stored ? "--stored " : "") + at("a.rar") + " " + at("tree"));
        ASSERT_EQ(created.status, 0) << created.err;
        EXPECT_TRUE(created.err.empty());
        const ToolRun listed = run("list " + at("a.rar"));
        ASSERT_EQ(listed.status, 0) << listed.err;

        std::istringstream lines(listed.out);
        std::vector<std::vector<std::string>> rows;
        // Cuts the listing into rows at newlines and into fields at tabs, so a space inside a name
        // would not split it.
        for (std::string line; std::getline(lines, line);) {
            std::vector<std::string> fields;
            std::istringstream cut(line);
            for (std::string f; std::getline(cut, f, '\t');) {
                fields.push_back(f);
            }
            rows.push_back(fields);
        }
        // The folder Meshes, its two files and notes.txt. Names are relative to "tree", which has
        // no row itself.
        ASSERT_EQ(rows.size(), 4u);
        const Bytes crow = archive_test::readFile(path("tree/Meshes/Crow.EMD"));
        const std::string method = stored ? "0x30" : "0x33";
        // The folder row is the same in both passes: even in the compressed archive its method is
        // 0x30.
        EXPECT_EQ(rows[0], (std::vector<std::string>{"Meshes", "0", "0", "0x30", "20", "00000000", "80e0"}));
        ASSERT_EQ(rows[1].size(), 7u);
        EXPECT_EQ(rows[1][0], "Meshes\\Crow.EMD");
        EXPECT_EQ(rows[1][1], "5000");
        // Only the stored size is known beforehand; the packed size of random bytes depends on the
        // packer.
        if (stored) {
            EXPECT_EQ(rows[1][2], "5000");
        }
        EXPECT_EQ(rows[1][3], method);
        EXPECT_EQ(rows[1][4], "20");
        EXPECT_EQ(rows[1][5], hex(media::crc32Of(crow.data(), crow.size()), 8));
        EXPECT_EQ(rows[1][6], "8080");
        EXPECT_EQ(rows[2][0], "Meshes\\empty.bin");
        EXPECT_EQ(rows[3][0], "notes.txt");
        // One bound for each pass: stored, the 3000 bytes stay 3000 and pass under 3001;
        // compressed, the repeated byte must come to fewer than 100.
        EXPECT_LT(std::stoul(rows[3][2]), stored ? 3001u : 100u);
    }
}

TEST_F(ArchiveTool, ExtractToFileAndToStandardOutput) {
    makeTree();
    ASSERT_EQ(run("create " + at("a.rar") + " " + at("tree")).status, 0);
    const Bytes crow = archive_test::readFile(path("tree/Meshes/Crow.EMD"));

    // The entry is Meshes\Crow.EMD, so the lookup has to ignore case and take a forward slash for
    // a backslash.
    const ToolRun toFile = run("extract " + at("a.rar") + " meshes/crow.emd -o " + at("crow.out"));
    ASSERT_EQ(toFile.status, 0) << toFile.err;
    EXPECT_TRUE(toFile.out.empty());
    EXPECT_EQ(archive_test::readFile(path("crow.out")), crow);

    // Without the single quotes the shell would drop the backslash from the name.
    const ToolRun toStdout = run("extract " + at("a.rar") + " 'Meshes\\Crow.EMD'");
    ASSERT_EQ(toStdout.status, 0) << toStdout.err;
    EXPECT_EQ(toStdout.out, asText(crow));

    // An entry of no bytes is still an entry: extracting it succeeds.
    const ToolRun empty = run("extract " + at("a.rar") + " Meshes/empty.bin -o " + at("empty.out"));
    ASSERT_EQ(empty.status, 0) << empty.err;
    EXPECT_TRUE(archive_test::readFile(path("empty.out")).empty());
}

TEST_F(ArchiveTool, BadInputGivesOneLineAndStatusOne) {
    makeTree();
    ASSERT_EQ(run("create " + at("a.rar") + " " + at("tree")).status, 0);
    archive_test::writeFile(path("text.rar"), Bytes(100, 'x'));
    // Stored, so the byte changed below is file content and not part of a packed stream.
    ASSERT_EQ(run("create --stored " + at("stored.rar") + " " + at("tree")).status, 0);
    Bytes damaged = archive_test::readFile(path("stored.rar"));
    // The end block takes the last 7 bytes and the 3000 bytes of notes.txt lie right before it, so
    // this is 100 bytes from their end. Flipping one bit leaves every size intact, and only the
    // checksum gives it away.
    damaged[damaged.size() - 7 - 100] ^= 0x10;  // inside notes.txt, the last entry before the end block
    archive_test::writeFile(path("damaged.rar"), damaged);

    expectFailure(run("list " + at("missing.rar")), "cannot open");
    expectFailure(run("list " + at("text.rar")), "not a RAR archive");
    // The message repeats the name as it was typed, with the forward slash.
    expectFailure(run("extract " + at("a.rar") + " Meshes/Nothing.emd"), "no entry Meshes/Nothing.emd");
    expectFailure(run("extract " + at("damaged.rar") + " notes.txt"), "damaged");
    expectFailure(run(""), "no command");
    expectFailure(run("unpack " + at("a.rar")), "unknown command");
    expectFailure(run("extract " + at("a.rar")), "extract takes");
    expectFailure(run("extract " + at("a.rar") + " notes.txt -o"), "-o takes");
    expectFailure(run("create " + at("b.rar") + " " + at("no-such-folder")), "not a folder");
    // The source folder is refused without leaving an archive behind.
    EXPECT_FALSE(fs::exists(path("b.rar")));
}

TEST_F(ArchiveTool, FailureLeavesTheOutputFileAsItWas) {
    makeTree();
    ASSERT_EQ(run("create " + at("a.rar") + " " + at("tree")).status, 0);
    archive_test::writeFile(path("kept.out"), Bytes{'o', 'l', 'd'});
    // The entry is missing, so the existing output must not have been truncated on the way to
    // finding that out.
    expectFailure(run("extract " + at("a.rar") + " missing.txt -o " + at("kept.out")), "no entry");
    EXPECT_EQ(archive_test::readFile(path("kept.out")), (Bytes{'o', 'l', 'd'}));

    // A successful run replaces the file and leaves nothing else beside it.
    ASSERT_EQ(run("extract " + at("a.rar") + " notes.txt -o " + at("kept.out")).status, 0);
    EXPECT_EQ(archive_test::readFile(path("kept.out")), Bytes(3000, 'n'));
    for (const auto& item : fs::directory_iterator(dir_.path())) {
        // A hidden temporary file left over would show by its leading dot. The folder also holds
        // the tree, the archive and run()'s two output files, so only the dot can be tested.
        EXPECT_NE(item.path().filename().string().front(), '.') << item.path();
    }
}

TEST_F(ArchiveTool, WritesGoThroughRegularFilesOnly) {
    makeTree();
    ASSERT_EQ(run("create " + at("a.rar") + " " + at("tree")).status, 0);
    const std::string notes = "extract " + at("a.rar") + " notes.txt ";
    // What is not a regular file is refused and left as it was.
    ASSERT_EQ(::mkfifo(path("pipe").c_str(), 0600), 0);
    fs::create_directory(path("folder"));
    // Both commands that write a file have to make the same check.
    for (const char* name : {"pipe", "folder"}) {
        expectFailure(run(notes + "-o " + at(name)), "not a regular file");
        expectFailure(run("create " + at(name) + " " + at("tree")), "not a regular file");
    }
    EXPECT_TRUE(fs::is_fifo(path("pipe")));
    EXPECT_TRUE(fs::is_directory(path("folder")));

    // "-" is standard output.
    const ToolRun dash = run(notes + "-o -");
    ASSERT_EQ(dash.status, 0) << dash.err;
    EXPECT_EQ(dash.out, std::string(3000, 'n'));

    // An existing file keeps its mode, for extract and create alike.
    for (const std::string& command :
         {notes + "-o " + at("private"), "create " + at("private") + " " + at("tree")}) {
        // Written anew for each command, as the one before it has replaced the contents. The
        // narrow mode differs from what a new file gets under the usual umask, so a file swapped
        // in without its mode would show.
        archive_test::writeFile(path("private"), Bytes{'o', 'l', 'd'});
        fs::permissions(path("private"), fs::perms::owner_read | fs::perms::owner_write);
        ASSERT_EQ(run(command).status, 0) << command;
        EXPECT_EQ(fs::status(path("private")).permissions() & fs::perms::all,
                  fs::perms::owner_read | fs::perms::owner_write)
            << command;
    }

    // A link is followed, and said to be: the file it leads to is written, the link stays.
    archive_test::writeFile(path("real.txt"), Bytes{'o', 'l', 'd'});
    // A relative target is resolved from the link's own folder, not from the folder the tool runs
    // in.
    fs::create_symlink("real.txt", path("link.txt"));
    const ToolRun linked = run(notes + "-o " + at("link.txt"));
    ASSERT_EQ(linked.status, 0) << linked.err;
    // The notice goes to standard error although the run succeeds, so text there does not always
    // mean failure.
    EXPECT_NE(linked.err.find("is a link"), std::string::npos) << linked.err;
    // Renaming a new file over the link's name would have replaced the link itself.
    EXPECT_TRUE(fs::is_symlink(path("link.txt")));
    EXPECT_EQ(archive_test::readFile(path("real.txt")), Bytes(3000, 'n'));
}

TEST_F(ArchiveTool, ListFailsOnADamagedOrCutArchive) {
    makeTree();
    ASSERT_EQ(run("create --stored " + at("stored.rar") + " " + at("tree")).status, 0);
    const Bytes whole = archive_test::readFile(path("stored.rar"));
    const ToolRun complete = run("list " + at("stored.rar"));
    ASSERT_EQ(complete.status, 0) << complete.err;
    // The 7-byte marker and the 13-byte archive header come first, so the first entry's block
    // starts at offset 20.
    const std::size_t firstBlock = 7 + 13;
    struct Case {
        const char* what;
        Bytes bytes;
    };
    Bytes badHeaderSize = whole;
    // Bytes 5 and 6 of a block hold its header size, low byte first. The fields up to and
    // including the size already take 7 bytes, so 3 cannot be right, and a reader that trusted it
    // would lose its place.
    badHeaderSize[firstBlock + 5] = 3;  // a block header of 3 bytes
    badHeaderSize[firstBlock + 6] = 0;
    // The first cut leaves 10 bytes of the first block's header. The second drops the end block
    // and the last 100 bytes of notes.txt, so the headers are whole but the data runs out.
    const Case cases[] = {
        {"first block cut", Bytes(whole.begin(), whole.begin() + firstBlock + 10)},
        {"last entry's data cut", Bytes(whole.begin(), whole.end() - 7 - 100)},
        {"no block", badHeaderSize},
    };
    for (const Case& c : cases) {
        archive_test::writeFile(path("cut.rar"), c.bytes);
        // expectFailure does not fit here: it wants an empty standard output, while a damaged
        // archive may still list its first entries.
        const ToolRun listed = run("list " + at("cut.rar"));
        EXPECT_EQ(listed.status, 1) << c.what;
        EXPECT_NE(listed.err.find("damaged"), std::string::npos) << c.what << ": " << listed.err;
        EXPECT_EQ(listed.err.find('\n'), listed.err.size() - 1) << c.what << ": " << listed.err;
        // What came before the damage is still listed.
        EXPECT_EQ(complete.out.compare(0, listed.out.size(), listed.out), 0) << c.what;
    }
}

TEST_F(ArchiveTool, CreateRefusesAFileOverTheReadersLimitUpFront) {
    makeTree();
    // Sparse: no disk space, and the tool must not read it to refuse it.
    {
        std::FILE* big = std::fopen(path("tree/big.bin").c_str(), "wb");
        ASSERT_NE(big, nullptr);
        // One byte over 1 GiB, the smallest size that must be refused. ftruncate extends the file
        // without writing data.
        ASSERT_EQ(::ftruncate(::fileno(big), (std::int64_t{1} << 30) + 1), 0);
        std::fclose(big);
    }
    expectFailure(run("create " + at("a.rar") + " " + at("tree")), "more than the 1 GiB");
    EXPECT_FALSE(fs::exists(path("a.rar")));
    // Without it the tree packs.
    fs::remove(path("tree/big.bin"));
    // The same tree without the big file succeeds, so that file alone was the cause of the
    // refusal.
    EXPECT_EQ(run("create " + at("a.rar") + " " + at("tree")).status, 0);
}

TEST_F(ArchiveTool, LeftOutLinksAreNamed) {
    makeTree();
    fs::create_symlink(path("tree/notes.txt"), path("tree/link.txt"));
    const ToolRun created = run("create " + at("a.rar") + " " + at("tree"));
    // A link left out is a notice on standard error, not a failure.
    ASSERT_EQ(created.status, 0);
    EXPECT_NE(created.err.find("left out"), std::string::npos);
    EXPECT_NE(created.err.find("link.txt"), std::string::npos);
    EXPECT_EQ(run("list " + at("a.rar")).out.find("link.txt"), std::string::npos);
}

TEST_F(ArchiveTool, HelpNamesEveryCommand) {
    // Asking for help is a success on standard output, while giving no command is an error. A new
    // command or option should get its word in the list below.
    const ToolRun help = run("--help");
    EXPECT_EQ(help.status, 0);
    for (const char* word : {"list", "extract", "create", "--stored", "-o FILE", "0x33"}) {
        EXPECT_NE(help.out.find(word), std::string::npos) << word;
    }
}

}  // namespace
