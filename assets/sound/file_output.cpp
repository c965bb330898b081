/*
 * Writes a byte vector to a file, replacing earlier content, and reports whether all of it was
 * written.
 */
#include <cstdio>

#include "encoders.hpp"

namespace assets::sound {

bool writeFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        return false;
    }
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // Closing comes first in the test, so it happens even after a short write, and a failed final
    // flush counts as failure.
    return std::fclose(file) == 0 && ok;
}

}  // namespace assets::sound
