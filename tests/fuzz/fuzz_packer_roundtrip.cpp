// Any bytes through our compressor and container, then back through our reader: they must come
// back unchanged, in a compressed and in a stored archive.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "media/media_archive.hpp"
#include "rar_packer.hpp"

namespace {

void check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

void roundTrip(const std::vector<std::uint8_t>& data, packer::PackMethod method) {
    packer::PackOptions options;
    options.method = method;
    options.endBlock = method == packer::PackMethod::Stored;
    const std::vector<std::uint8_t> archive = packer::packArchive(
        {{"Data", true, {}}, {"Data\\entry.bin", false, data}, {"after.txt", false, {'o', 'k'}}}, options);
    media::ResourceView view{archive.data(), static_cast<std::uint32_t>(archive.size()), 0};
    std::vector<std::uint8_t> out;
    std::uint32_t size = 0;
    check(media::mediaArchive().extract(out, size, "data/entry.bin", view, nullptr) == 1);
    check(size == data.size() && out == data);
    check(media::mediaArchive().extract(out, size, "after.txt", view, nullptr) == 1);
    check(out == std::vector<std::uint8_t>{'o', 'k'});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    const std::vector<std::uint8_t> data(bytes, bytes + size);
    roundTrip(data, packer::PackMethod::Compressed);
    roundTrip(data, packer::PackMethod::Stored);
    return 0;
}
