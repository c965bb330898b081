/*
 * Supplies the archive tests with temporary folders, file access, repeatable random data,
 * extraction through the project's reader or unar, a header CRC walk and hand-built compressed
 * streams. File helpers throw on failure, while the extraction helpers report it in their return
 * value. The CRC walk steps from block to block by the sizes in the headers, so a bad size ends it
 * early. CommandBuilder records commands and their decoded bytes in step: its copying commands go
 * through copy(), which keeps the distance history, and encode() later cuts the record into
 * blocks.
 */
#include "archive_test_support.hpp"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "media/crc32.hpp"
#include "media/media_archive.hpp"
#include "platform/byte_io.hpp"

namespace archive_test {

namespace fs = std::filesystem;

TempDir::TempDir() {
    // mkdtemp overwrites the six X characters in place, so the pattern must be a writable string
    // and is stored only after the call.
    std::string pattern = (fs::temp_directory_path() / "gravemoor-archive-test-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot make a temporary folder");
    }
    path_ = pattern;
}

TempDir::~TempDir() {
    // The error_code overload reports a failed removal here instead of throwing out of the
    // destructor.
    std::error_code ignored;
    fs::remove_all(path_, ignored);
}

Bytes readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot open " + path.string());
    }
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void writeFile(const fs::path& path, std::span<const std::uint8_t> bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        throw std::runtime_error("cannot write " + path.string());
    }
}

Bytes randomBytes(std::size_t count, std::uint32_t seed) {
    std::mt19937 random(seed);
    Bytes bytes(count);
    for (auto& b : bytes) {
        // Takes the top byte of each 32-bit output. The standard fixes the mt19937 sequence, so a
        // seed gives the same bytes on every platform.
        b = static_cast<std::uint8_t>(random() >> 24);
    }
    return bytes;
}

std::optional<Bytes> extractWithReader(const Bytes& archive, const std::string& path) {
    media::ResourceView view{archive.data(), static_cast<std::uint32_t>(archive.size()), 0};
    Bytes out;
    std::uint32_t size = 0;
    if (media::mediaArchive().extract(out, size, path, view, nullptr) != 1 || size != out.size()) {
        return std::nullopt;
    }
    return out;
}

bool haveUnar() {
    return std::system("unar -v >/dev/null 2>&1") == 0;
}

bool extractWithUnar(const fs::path& archive, const fs::path& dir) {
    // With -no-directory unar adds no enclosing folder, so tests find an entry directly at
    // dir/name.
    const std::string command = "unar -q -no-directory -no-recursion -o '" + dir.string() + "' -f '" +
                                archive.string() + "' >/dev/null 2>&1";
    return std::system(command.c_str()) == 0;
}

namespace {

std::uint16_t le16(std::span<const std::uint8_t> b, std::size_t at) {
    return platform::loadU16(b.data() + at);
}

std::uint32_t le32(std::span<const std::uint8_t> b, std::size_t at) {
    return platform::loadU32(b.data() + at);
}

}  // namespace

HeaderCrcReport checkHeaderCrcs(std::span<const std::uint8_t> archive) {
    HeaderCrcReport report;
    std::size_t pos = 7;  // after the marker
    while (pos + 7 <= archive.size()) {
        const std::uint8_t type = archive[pos + 2];
        const std::uint16_t flags = le16(archive, pos + 3);
        const std::uint16_t headerSize = le16(archive, pos + 5);
        // A size below 7 could not even hold the fixed fields, and zero would never advance.
        // Returning here leaves walkedToEnd false.
        if (headerSize < 7 || pos + headerSize > archive.size()) {
            return report;
        }
        // Counted from the type byte, two bytes into the header, because the CRC field does not
        // cover itself.
        std::size_t covered = 0;
        if (type == 0x73 && headerSize >= 13) {
            covered = 11;
        } else if (type == 0x74 && headerSize >= 32) {
            // The fixed part is 32 bytes, less the 2 of the CRC field, plus the name length: a
            // 6-letter name gives 36.
            covered = 30 + le16(archive, pos + 26);
        } else if (type == 0x7B) {
            covered = 5;
        }
        if (covered > 0 && pos + 2 + covered <= archive.size()) {
            const std::uint16_t computed =
                static_cast<std::uint16_t>(media::crc32Of(archive.data() + pos + 2, covered) & 0xFFFF);
            const std::uint16_t stored = le16(archive, pos);
            ++report.checked;
            if (computed != stored) {
                report.problems.push_back({pos, type, stored, computed});
            }
        } else {
            ++report.skipped;
        }
        // Flag 0x8000 means a 32-bit data size follows the fixed fields. A 38-byte header with
        // 3000 data bytes moves the walk on by 3038.
        const std::uint64_t data = (flags & 0x8000) != 0 && headerSize >= 11 ? le32(archive, pos + 7) : 0;
        pos += headerSize + data;
    }
    // A data size reaching past the end, or fewer than 7 trailing bytes, makes this false.
    report.walkedToEnd = pos == archive.size();
    return report;
}

void CommandBuilder::literals(std::span<const std::uint8_t> bytes) {
    for (std::uint8_t b : bytes) {
        packer::LzCommand literal;
        literal.literal = b;
        commands_.push_back(literal);
        bytes_.push_back(b);
    }
}

void CommandBuilder::copy(packer::LzCommand command) {
    if (command.distance == 0 || command.distance > bytes_.size()) {
        throw std::logic_error("a test command reaches before the data");
    }
    // Copies byte by byte because source and target may overlap: distance 1 with length 5 repeats
    // the last byte five times.
    for (std::uint32_t k = 0; k < command.length; ++k) {
        bytes_.push_back(bytes_[bytes_.size() - command.distance]);
    }
    // The new array is built before it is assigned, so the old values shift down one place and the
    // oldest drops out. A reused distance is pushed again, which can leave duplicates.
    ring_ = {command.distance, ring_[0], ring_[1], ring_[2]};
    lastLength_ = command.length;
    commands_.push_back(command);
}

void CommandBuilder::match(std::uint32_t distance, std::uint32_t length) {
    packer::LzCommand c;
    c.kind = packer::LzCommand::Kind::Match;
    c.distance = distance;
    c.length = static_cast<std::uint16_t>(length);
    copy(c);
}

void CommandBuilder::shortMatch(std::uint32_t distance) {
    packer::LzCommand c;
    c.kind = packer::LzCommand::Kind::ShortMatch;
    c.distance = distance;
    c.length = 2;
    copy(c);
}

void CommandBuilder::oldDistance(unsigned ring, bool longest) {
    packer::LzCommand c;
    c.kind = packer::LzCommand::Kind::OldDistance;
    c.ring = static_cast<std::uint8_t>(ring);
    // An index above 3 throws here; a slot not yet filled holds 0, which copy() refuses.
    c.distance = ring_.at(ring);
    c.length = static_cast<std::uint16_t>(longest ? packer::lz20::maxRepeatLength(c.distance)
                                                  : packer::lz20::minRepeatLength(c.distance));
    copy(c);
}

void CommandBuilder::repeatLast() {
    packer::LzCommand c;
    c.kind = packer::LzCommand::Kind::RepeatLast;
    c.distance = ring_[0];
    c.length = static_cast<std::uint16_t>(lastLength_);
    copy(c);
}

Bytes CommandBuilder::encode() const {
    packer::BitWriter out;
    std::optional<packer::CodeLengths> previous;
    std::vector<std::size_t> ends = blocks_;
    // Commands after the last endBlock() form a final block. With no commands and no ended block,
    // this yields one empty block.
    if (ends.empty() || ends.back() != commands_.size()) {
        ends.push_back(commands_.size());
    }
    std::size_t begin = 0;
    for (std::size_t b = 0; b < ends.size(); ++b) {
        const std::span<const packer::LzCommand> block(commands_.data() + begin, ends[b] - begin);
        packer::BlockFrequencies frequencies;
        for (const auto& c : block) {
            frequencies.add(c);
        }
        const bool announceNext = b + 1 < ends.size();
        const auto lengths = packer::blockCodeLengths(frequencies, announceNext);
        // The table is encoded with the previous block's lengths at hand, so blocks must be
        // written in order and previous updated only afterwards.
        const auto table = packer::encodeLengthTable(lengths, previous ? &*previous : nullptr);
        packer::writeBlock(out, block, lengths, table, announceNext);
        previous = lengths;
        begin = ends[b];
    }
    return out.finish();
}

}  // namespace archive_test
