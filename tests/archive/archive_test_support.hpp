#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "lz20_blocks.hpp"

namespace archive_test {

using Bytes = std::vector<std::uint8_t>;

// A fresh folder under the system's temporary folder, removed with everything in it at the end.
class TempDir {
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

Bytes readFile(const std::filesystem::path& path);
void writeFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);

Bytes randomBytes(std::size_t count, std::uint32_t seed);

// What our own reader returns for `path`, or nothing when it fails.
std::optional<Bytes> extractWithReader(const Bytes& archive, const std::string& path);

// Whether the independent `unar` is installed.
bool haveUnar();

// Unpacks `archive` with `unar` into `dir`; false when unar reports a failure (it checks CRCs).
bool extractWithUnar(const std::filesystem::path& archive, const std::filesystem::path& dir);

// One header whose CRC field disagrees with the low 16 bits of the CRC-32 of the bytes the
// rule covers (archive header: the 11 bytes after the field; file header: up to the end of the
// name; end block: its 5 bytes after the field).
struct HeaderCrcProblem {
    std::size_t offset;
    std::uint8_t type;
    std::uint16_t stored;
    std::uint16_t computed;
};

struct HeaderCrcReport {
    unsigned checked = 0;  // headers the rule covers
    unsigned skipped = 0;  // blocks of other types, whose CRC covers other bytes
    std::vector<HeaderCrcProblem> problems;
    bool walkedToEnd = false;  // the blocks ended exactly at the end of the archive
};

HeaderCrcReport checkHeaderCrcs(std::span<const std::uint8_t> archive);

// Builds a command sequence and, alongside, the bytes the decoder makes of it, keeping the
// remembered distances and last length as the decoder does.
class CommandBuilder {
  public:
    void literals(std::span<const std::uint8_t> bytes);
    void match(std::uint32_t distance, std::uint32_t length);
    void shortMatch(std::uint32_t distance);
    // A match at remembered distance `ring` (0 = the most recent), as short or as long as that
    // distance allows.
    void oldDistance(unsigned ring, bool longest);
    void repeatLast();

    std::uint32_t remembered(unsigned ring) const { return ring_.at(ring); }
    const std::vector<packer::LzCommand>& commands() const { return commands_; }
    const Bytes& bytes() const { return bytes_; }
    // Closes the current block: the commands since the last one get a table of their own.
    void endBlock() { blocks_.push_back(commands_.size()); }

    // The stream of the commands, one table per block ended (the rest forms the last block).
    Bytes encode() const;

  private:
    void copy(packer::LzCommand command);

    std::vector<packer::LzCommand> commands_;
    std::vector<std::size_t> blocks_;
    Bytes bytes_;
    std::array<std::uint32_t, 4> ring_{};
    std::uint32_t lastLength_ = 0;
};

}  // namespace archive_test
