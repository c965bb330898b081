#include <span>

#include "lz20_blocks.hpp"
#include "rar_packer.hpp"

namespace packer {

std::vector<std::uint8_t> compress20(std::span<const std::uint8_t> data) {
    std::vector<LzCommand> commands;
    commands.reserve(data.size());
    BlockFrequencies frequencies;
    for (std::uint8_t byte : data) {
        LzCommand command;
        command.literal = byte;
        commands.push_back(command);
        frequencies.add(command);
    }
    const CodeLengths lengths = blockCodeLengths(frequencies, false);
    const EncodedLengthTable table = encodeLengthTable(lengths, nullptr);
    BitWriter out;
    writeBlock(out, commands, lengths, table, false);
    return out.finish();
}

}  // namespace packer
