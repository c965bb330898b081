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

#include "media/media_archive.hpp"
#include "rar_packer.hpp"

namespace {

namespace fs = std::filesystem;

// Printed by run for a lone --help or -h. The exit statuses promised here come from main.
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
    "         letters in any case), checked against its CRC-32, to FILE or standard output.\n"
    "create   packs every file and folder under DIR, sorted by name, with one fixed time:\n"
    "         compressed (method 0x33) by default, or stored (method 0x30, closed by an end\n"
    "         block) with --stored. Links and special files are left out and named on\n"
    "         standard error.\n"
    "\n"
    "Exit status 0 on success; 1 with a one-line reason on standard error otherwise.\n"
    "FILE and ARCHIVE are replaced only once they are complete.\n";

// Used twice: createArchive refuses longer names, and extractEntry cuts the wanted path to this
// length when it looks for the cause of a failure.
constexpr std::size_t kMaxMatchedName = 259;  // the reader compares no more of a name

// Not derived from std::exception, so handlers for that type let it pass and main needs a handler
// of its own.
struct Failure {
    std::string reason;
};

// Being noreturn, it lets a function such as run end in a call to it without a return statement.
[[noreturn]] void fail(std::string reason) {
    throw Failure{std::move(reason)};
}

std::vector<std::uint8_t> readArchive(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        fail("cannot open " + path + ": " + std::strerror(errno));
    }
    // The extra parentheses round the first argument keep this from being parsed as a function
    // declaration.
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        fail("cannot read " + path);
    }
    // viewOf narrows the size to 32 bits, so a larger file has to be refused before it gets there.
    if (bytes.size() > 0xFFFFFFFFu) {
        fail(path + " is larger than 4 GiB");
    }
    static constexpr std::uint8_t kMarker[7] = {0x52, 0x61, 0x72, 0x21, 0x1A, 0x07, 0x00};
    // The size is tested first, so the comparison cannot read past the end of a short file.
    if (bytes.size() < 20 || std::memcmp(bytes.data(), kMarker, sizeof kMarker) != 0) {
        fail(path + " is not a RAR archive");
    }
    return bytes;
}

// The view holds a bare pointer: `bytes` must outlive it and must not be resized meanwhile.
media::ResourceView viewOf(const std::vector<std::uint8_t>& bytes) {
    return media::ResourceView{bytes.data(), static_cast<std::uint32_t>(bytes.size()), 0};
}

// One write may take only part of the data: if 4 of 10 bytes go out, the loop continues with the
// other 6. A call interrupted by a signal is repeated; on any other error the result is false and
// errno still tells the cause.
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

// Writes `bytes` to a temporary file beside `target`, then renames it over `target`, so a
// failure never leaves a torn file behind.
void replaceFile(const std::string& target, const std::vector<std::uint8_t>& bytes) {
    const fs::path path(target);
    // A bare file name has no parent path, so the current folder stands in for it.
    const fs::path dir = path.has_parent_path() ? path.parent_path() : fs::path(".");
    // The temporary file must share the target's folder because rename does not work across file
    // systems. For out/a.rar the pattern is out/.a.rar.XXXXXX.
    std::string pattern = (dir / ("." + path.filename().string() + ".XXXXXX")).string();
    // mkstemp replaces the X's inside `pattern` itself, which from here on holds the real name for
    // the rename and unlink calls.
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0) {
        fail("cannot create a file beside " + target + ": " + std::strerror(errno));
    }
    // mkstemp creates the file for its owner alone, hence the change of mode. The sync comes
    // before the rename so that the new name does not reach the disk ahead of its contents. The
    // chain stops at the first failure, leaving that call's errno.
    const bool written =
        writeAll(fd, bytes.data(), bytes.size()) && ::fchmod(fd, 0644) == 0 && ::fsync(fd) == 0;
    // Kept now because the close below may overwrite errno.
    const int writeError = errno;
    // close stands first in the condition so that it runs whether or not the writing succeeded.
    if (::close(fd) != 0 || !written) {
        ::unlink(pattern.c_str());
        fail("cannot write " + target + ": " + std::strerror(written ? errno : writeError));
    }
    if (::rename(pattern.c_str(), target.c_str()) != 0) {
        // Saved before unlink, which may set errno again.
        const int renameError = errno;
        ::unlink(pattern.c_str());
        fail("cannot replace " + target + ": " + std::strerror(renameError));
    }
}

// Pads with leading zeros but never shortens: 0x1F with 8 digits gives 0000001f, and a value wider
// than `digits` keeps all its digits.
std::string hex(std::uint32_t value, int digits) {
    char text[16];
    std::snprintf(text, sizeof text, "%0*x", digits, value);
    return text;
}

int listArchive(const std::string& archive) {
    const std::vector<std::uint8_t> bytes = readArchive(archive);
    // The listing is built completely before anything is written, so an archive that fails to read
    // leaves standard output empty.
    std::string out;
    for (const media::ArchiveEntryInfo& e : media::listEntries(viewOf(bytes))) {
        out += e.name + '\t' + std::to_string(e.unpackedSize) + '\t' + std::to_string(e.packedSize) + "\t0x" +
               hex(e.method, 2) + '\t' + std::to_string(e.unpackVersion) + '\t' + hex(e.crc, 8) + '\t' +
               hex(e.flags, 4) + '\n';
    }
    if (!writeAll(STDOUT_FILENO, reinterpret_cast<const std::uint8_t*>(out.data()), out.size())) {
        fail(std::string("cannot write the listing: ") + std::strerror(errno));
    }
    return 0;
}

int extractEntry(const std::string& archive, const std::string& entryPath,
                 const std::optional<std::string>& file) {
    const std::vector<std::uint8_t> bytes = readArchive(archive);
    media::ResourceView view = viewOf(bytes);
    std::vector<std::uint8_t> out;
    std::uint32_t size = 0;
    if (media::mediaArchive().extract(out, size, entryPath, view, nullptr) != 1) {
        // Extraction reports failure without saying why, so the names are searched again to tell a
        // damaged entry from a missing one. A fresh view is used, independent of what the
        // extraction did to the first.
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

// Collects, checks names, packs, and touches the target last, so a failure in any earlier step
// leaves an existing archive as it was.
int createArchive(const std::string& archive, const std::string& dir, bool stored) {
    std::vector<fs::path> skipped;
    std::vector<packer::PackEntry> entries;
    try {
        entries = packer::collectDirectory(dir, &skipped);
    } catch (const std::exception& e) {
        fail(e.what());
    }
    for (const packer::PackEntry& entry : entries) {
        // The limit covers the whole stored name, folders and separators included: 259 bytes pass,
        // 260 are refused.
        if (entry.name.size() > kMaxMatchedName) {
            fail("name longer than 259 bytes, which the saver cannot find: " + entry.name);
        }
    }
    // Left-out items are only reported; the command still succeeds.
    for (const fs::path& path : skipped) {
        std::fprintf(stderr, "gravemoor-archive: left out (not a regular file or folder): %s\n",
                     path.c_str());
    }
    packer::PackOptions options;
    options.method = stored ? packer::PackMethod::Stored : packer::PackMethod::Compressed;
    options.endBlock = stored;
    std::vector<std::uint8_t> bytes;
    try {
        bytes = packer::packArchive(entries, options);
    } catch (const std::exception& e) {
        fail(e.what());
    }
    replaceFile(archive, bytes);
    return 0;
}

int run(const std::vector<std::string>& args) {
    // Help is recognised only as the sole argument; in `list --help` the second word is taken as
    // an archive name.
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
        std::fwrite(kUsage.data(), 1, kUsage.size(), stdout);
        return 0;
    }
    if (args.empty()) {
        fail("no command given (see --help)");
    }
    const std::string& command = args[0];
    if (command == "list") {
        if (args.size() != 2) {
            fail("list takes one ARCHIVE (see --help)");
        }
        return listArchive(args[1]);
    }
    if (command == "extract") {
        std::vector<std::string> positional;
        std::optional<std::string> file;
        // -o may stand anywhere after the command: `extract a.rar -o out x` leaves a.rar and x as
        // positional arguments.
        for (std::size_t i = 1; i < args.size(); ++i) {
            if (args[i] == "-o") {
                // Refuses a missing value as well as a second -o.
                if (i + 1 >= args.size() || file) {
                    fail("-o takes one FILE (see --help)");
                }
                // Stepping over the value here keeps it from being counted as a positional
                // argument.
                file = args[++i];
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
            } else {
                // A misspelt option ends up here too and is then normally caught by the count of
                // two below.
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
    // The parameter is a copy, so it can be edited in place.
    for (char& c : reason) {
        if (c == '\n' || c == '\r') {
            c = ' ';
        }
    }
    std::fprintf(stderr, "gravemoor-archive: %s\n", reason.c_str());
}

}  // namespace

int main(int argc, char** argv) {
    try {
        // The program's own name is dropped, so args[0] is the command.
        return run(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const Failure& failure) {
        report(failure.reason);
    } catch (const std::exception& e) {
        // Covers what the handlers further down do not convert, such as a failed allocation.
        report(e.what());
    }
    return 1;
}
