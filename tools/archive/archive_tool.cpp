// gravemoor-archive: lists, extracts and creates the saver's media archives.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "media/archive_format.hpp"
#include "media/media_archive.hpp"
#include "rar_packer.hpp"

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kUsage =
    "usage: gravemoor-archive list ARCHIVE\n"
    "       gravemoor-archive extract ARCHIVE PATH [-o FILE]\n"
    "       gravemoor-archive create [--stored] ARCHIVE DIR\n"
    "\n"
    "list     one line per entry, fields separated by tabs:\n"
    "         name (as stored, '\\' between folders), unpacked size, packed size,\n"
    "         method (hex: 0x30 stored, 0x33 compressed), unpack version (decimal),\n"
    "         CRC-32 (8 hex digits), flags (4 hex digits; 80e0 marks a folder).\n"
    "extract  the bytes of the first entry matching PATH ('/' or '\\' between folders,\n"
    "         letters in any case), checked against its CRC-32, to FILE or standard output\n"
    "         (no -o, or -o -). FILE must be a regular file or not exist yet; a link to one is\n"
    "         followed, and standard error says so.\n"
    "create   packs every file and folder under DIR, sorted by name, with one fixed time:\n"
    "         compressed (method 0x33) by default, or stored (method 0x30, closed by an end\n"
    "         block) with --stored. Links and special files are left out and named on\n"
    "         standard error. A file over 1 GiB, which the saver cannot unpack, is refused.\n"
    "\n"
    "Exit status 0 on success; 1 with a one-line reason on standard error otherwise.\n"
    "FILE and ARCHIVE are replaced only once they are complete, and keep their mode.\n"
    "list fails (status 1) on an archive that is damaged or cut short, after the entries\n"
    "before the damage.\n";

constexpr std::size_t kMaxMatchedName = 259;  // the reader compares no more of a name

// Carries a message for the user up to main. It does not derive from std::exception, so main needs
// its own handler for it.
struct Failure {
    std::string reason;
};

[[noreturn]] void fail(std::string reason) {
    throw Failure{std::move(reason)};
}

// Loads the whole archive into memory and rejects what cannot be one before any parsing starts. An
// empty file opens normally and is refused by the length test below.
std::vector<std::uint8_t> readArchive(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        fail("cannot open " + path + ": " + std::strerror(errno));
    }
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        fail("cannot read " + path);
    }
    // viewOf narrows the size to 32 bits, so a larger file has to be stopped here or its length
    // would wrap.
    if (bytes.size() > 0xFFFFFFFFu) {
        fail(path + " is larger than 4 GiB");
    }
    static constexpr std::uint8_t kMarker[7] = {0x52, 0x61, 0x72, 0x21, 0x1A, 0x07, 0x00};
    // The length is tested first so that memcmp does not read beyond the end of a short file.
    if (bytes.size() < 20 || std::memcmp(bytes.data(), kMarker, sizeof kMarker) != 0) {
        fail(path + " is not a RAR archive");
    }
    return bytes;
}

// The view only points into `bytes`, so the vector must outlive it and must not be resized
// meanwhile.
media::ResourceView viewOf(const std::vector<std::uint8_t>& bytes) {
    return media::ResourceView{bytes.data(), static_cast<std::uint32_t>(bytes.size()), 0};
}

// Loops because write may accept only part of the data, and retries when a signal interrupts it.
// On false, errno still holds the cause, which callers put in their message. A size of zero
// succeeds without a call.
bool writeAll(int fd, const std::uint8_t* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// The regular file that writing to `target` replaces: `target` itself, or where its links lead
// (standard error names each link followed). Folders, devices, pipes and sockets are refused: a
// rename over them would put a file where they were. `mode` gets the existing file's mode; false
// in `exists` when there is no file yet.
std::string regularTarget(const std::string& target, mode_t& mode, bool& exists) {
    fs::path path(target);
    // The cap ends the walk when links form a circle; without it two links naming each other would
    // loop forever.
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0) {
            // A missing file is a normal result, also at the end of a dangling link, whose target
            // then gets created. Other errors, such as a folder that may not be searched, stop the
            // command.
            if (errno != ENOENT) {
                fail("cannot inspect " + path.string() + ": " + std::strerror(errno));
            }
            exists = false;
            return path.string();
        }
        if (S_ISREG(st.st_mode)) {
            exists = true;
            // Keeps the permission, set-id and sticky bits and drops the file type, so the value
            // can go straight to fchmod.
            mode = st.st_mode & 07777;
            return path.string();
        }
        if (!S_ISLNK(st.st_mode)) {
            fail(path.string() +
                 " is not a regular file (a folder, device or pipe); give a file, or -o - for "
                 "standard output");
        }
        std::error_code error;
        const fs::path to = fs::read_symlink(path, error);
        if (error) {
            fail("cannot read the link " + path.string() + ": " + error.message());
        }
        // A relative link counts from the folder that holds it, not from the working directory:
        // /a/b pointing to ../c leads to /a/../c.
        const fs::path next = to.is_absolute() ? to : path.parent_path() / to;
        std::fprintf(stderr, "gravemoor-archive: %s is a link; writing to %s\n", path.c_str(), next.c_str());
        path = next;
    }
    fail("too many links from " + target);
}

// The mask can be read only by setting it, so it is put straight back. It belongs to the whole
// process, so no other thread may create files between the two calls. With a mask of 022 the
// result is 0644.
mode_t newFileMode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// Writes `bytes` to a temporary file beside the file `target` names, then renames it over that
// file, so a failure never leaves a torn file behind. An existing file keeps its mode.
void replaceFile(const std::string& target, const std::vector<std::uint8_t>& bytes) {
    mode_t mode = 0;
    bool exists = false;
    const fs::path path(regularTarget(target, mode, exists));
    if (!exists) {
        mode = newFileMode();
    }
    // A rename replaces a file in one step only within one file system, hence the temporary file
    // in the same folder. A bare file name has no parent path and uses the working directory.
    const fs::path dir = path.has_parent_path() ? path.parent_path() : fs::path(".");
    // mkstemp overwrites the six X characters in place, so afterwards `pattern` is the real name
    // that the rename and the clean-up use. For out.bin it starts as ./.out.bin.XXXXXX.
    std::string pattern = (dir / ("." + path.filename().string() + ".XXXXXX")).string();
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0) {
        fail("cannot create a file beside " + path.string() + ": " + std::strerror(errno));
    }
    // mkstemp creates the file for its owner alone, so the wanted mode is set explicitly. The
    // fsync comes before the rename so that the final name does not point to data still waiting to
    // reach the disk.
    const bool written =
        writeAll(fd, bytes.data(), bytes.size()) && ::fchmod(fd, mode) == 0 && ::fsync(fd) == 0;
    // The chain above stops at its first failure, so errno belongs to that step; it is saved
    // before close can change it.
    const int writeError = errno;
    // close stands first in the condition so that it runs after a failed write too. Its own
    // failure counts as well, since some file systems report write errors only then.
    if (::close(fd) != 0 || !written) {
        ::unlink(pattern.c_str());
        fail("cannot write " + path.string() + ": " + std::strerror(written ? errno : writeError));
    }
    if (::rename(pattern.c_str(), path.c_str()) != 0) {
        // Saved because unlink may overwrite errno before the message is built.
        const int renameError = errno;
        ::unlink(pattern.c_str());
        fail("cannot replace " + path.string() + ": " + std::strerror(renameError));
    }
}

// `digits` is a minimum, padded with zeros: 0x30 with 4 digits gives 0030. A 32-bit value needs at
// most 8 digits, so the buffer holds it when callers ask for no more than that.
std::string hex(std::uint32_t value, int digits) {
    char text[16];
    std::snprintf(text, sizeof text, "%0*x", digits, value);
    return text;
}

int listArchive(const std::string& archive) {
    const std::vector<std::uint8_t> bytes = readArchive(archive);
    const media::ArchiveListing listing = media::listArchive(viewOf(bytes));
    std::string out;
    for (const media::ArchiveEntryInfo& e : listing.entries) {
        out += e.name + '\t' + std::to_string(e.unpackedSize) + '\t' + std::to_string(e.packedSize) + "\t0x" +
               hex(e.method, 2) + '\t' + std::to_string(e.unpackVersion) + '\t' + hex(e.crc, 8) + '\t' +
               hex(e.flags, 4) + '\n';
    }
    // Written before the damage check, so the entries that could be read reach the output even
    // when the command then fails.
    if (!writeAll(STDOUT_FILENO, reinterpret_cast<const std::uint8_t*>(out.data()), out.size())) {
        fail(std::string("cannot write the listing: ") + std::strerror(errno));
    }
    if (!listing.complete()) {
        fail(archive + " is damaged: " + listing.problem);
    }
    return 0;
}

int extractEntry(const std::string& archive, const std::string& entryPath,
                 const std::optional<std::string>& file) {
    const std::vector<std::uint8_t> bytes = readArchive(archive);
    media::ResourceView view = viewOf(bytes);
    std::vector<std::uint8_t> out;
    std::uint32_t size = 0;
    // Anything but 1 is a failure without a stated cause. The entry names are then searched to
    // tell a damaged entry from one that does not exist.
    if (media::mediaArchive().extract(out, size, entryPath, view, nullptr) != 1) {
        bool named = false;
        for (const media::ArchiveEntryInfo& e : media::listEntries(viewOf(bytes))) {
            named = named ||
                    media::entryNameMatches(e.name, std::string_view(entryPath).substr(0, kMaxMatchedName));
        }
        fail(named ? "entry " + entryPath + " in " + archive + " is damaged or cannot be unpacked"
                   : "no entry " + entryPath + " in " + archive);
    }
    if (file) {
        replaceFile(*file, out);
    } else if (!writeAll(STDOUT_FILENO, out.data(), size)) {
        fail(std::string("cannot write to standard output: ") + std::strerror(errno));
    }
    return 0;
}

// Checks every name and size before reading any file's contents, so a refused folder costs no
// packing. Errors thrown by the packer are turned into Failure.
int createArchive(const std::string& archive, const std::string& dir, bool stored) {
    std::vector<fs::path> skipped;
    std::vector<packer::SourceEntry> sources;
    try {
        sources = packer::listDirectory(dir, &skipped);
    } catch (const std::exception& e) {
        fail(e.what());
    }
    for (const packer::SourceEntry& entry : sources) {
        if (entry.name.size() > kMaxMatchedName) {
            fail("name longer than 259 bytes, which the saver cannot find: " + entry.name);
        }
        // This size dates from the listing. readSource applies the same limit again while reading,
        // in case the file has grown.
        if (entry.size > media::archive::kMaxEntryBytes) {
            fail(entry.path.string() + " has " + std::to_string(entry.size) +
                 " bytes, more than the 1 GiB an archive entry may hold");
        }
    }
    for (const fs::path& path : skipped) {
        std::fprintf(stderr, "gravemoor-archive: left out (not a regular file or folder): %s\n",
                     path.c_str());
    }
    packer::PackOptions options;
    options.method = stored ? packer::PackMethod::Stored : packer::PackMethod::Compressed;
    options.endBlock = stored;
    // One file's bytes at a time: each is read, packed and let go before the next.
    std::vector<packer::PreparedEntry> prepared;
    prepared.reserve(sources.size());
    try {
        for (const packer::SourceEntry& source : sources) {
            // The raw bytes die with `entry` at the end of each turn, while the prepared entries
            // pile up in memory until the archive is written.
            packer::PackEntry entry{source.name, source.folder, {}};
            if (!source.folder) {
                entry.data = packer::readSource(source, media::archive::kMaxEntryBytes);
            }
            prepared.push_back(packer::prepareEntry(entry, options.method));
        }
    } catch (const std::exception& e) {
        fail(e.what());
    }
    // Reached only once everything is packed, so an earlier failure leaves an existing archive as
    // it was.
    replaceFile(archive, packer::writeArchive(prepared, options));
    return 0;
}

int run(const std::vector<std::string>& args) {
    // Looks through all arguments first, so help wins wherever it stands, even after a command
    // with wrong arguments.
    for (const std::string& arg : args) {
        if (arg == "--help" || arg == "-h") {
            std::fwrite(kUsage.data(), 1, kUsage.size(), stdout);
            return 0;
        }
    }
    if (args.empty()) {
        fail("no command given (see --help)");
    }
    const std::string& command = args[0];
    if (command == "list") {
        // A lone dash is not taken for a switch, here or in the other commands.
        if (args.size() == 2 && args[1].size() > 1 && args[1][0] == '-') {
            fail("unknown switch " + args[1] + " (see --help)");
        }
        if (args.size() != 2) {
            fail("list takes one ARCHIVE (see --help)");
        }
        return listArchive(args[1]);
    }
    if (command == "extract") {
        std::vector<std::string> positional;
        std::optional<std::string> file;
        bool stdoutAsked = false;
        for (std::size_t i = 1; i < args.size(); ++i) {
            if (args[i] == "-o") {
                // `file` is empty again after "-o -", so stdoutAsked is what reveals a second -o
                // in that case.
                if (i + 1 >= args.size() || file || stdoutAsked) {
                    fail("-o takes one FILE (see --help)");
                }
                // The next argument is taken as it stands, even with a leading dash, and the
                // increment keeps it from being parsed again.
                file = args[++i];
                if (*file == "-") {
                    file.reset();
                    stdoutAsked = true;
                }
            } else if (args[i].size() > 1 && args[i][0] == '-') {
                fail("unknown switch " + args[i] + " (see --help)");
            } else {
                positional.push_back(args[i]);
            }
        }
        if (positional.size() != 2) {
            fail("extract takes ARCHIVE and PATH (see --help)");
        }
        return extractEntry(positional[0], positional[1], file);
    }
    if (command == "create") {
        bool stored = false;
        std::vector<std::string> positional;
        for (std::size_t i = 1; i < args.size(); ++i) {
            if (args[i] == "--stored") {
                stored = true;
            } else if (args[i].size() > 1 && args[i][0] == '-') {
                fail("unknown switch " + args[i] + " (see --help)");
            } else {
                positional.push_back(args[i]);
            }
        }
        if (positional.size() != 2) {
            fail("create takes ARCHIVE and DIR (see --help)");
        }
        return createArchive(positional[0], positional[1], stored);
    }
    fail("unknown command " + command + " (see --help)");
}

// The reason goes out as one line, whatever a file name holds.
void report(std::string reason) {
    for (char& c : reason) {
        if (c == '\n' || c == '\r') {
            c = ' ';
        }
    }
    std::fprintf(stderr, "gravemoor-archive: %s\n", reason.c_str());
}

}  // namespace

// Turns every reported failure into one line on standard error and exit status 1; the commands
// themselves return 0 or throw.
int main(int argc, char** argv) {
    try {
        return run(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const Failure& failure) {
        report(failure.reason);
    } catch (const std::exception& e) {
        report(e.what());
    }
    return 1;
}
