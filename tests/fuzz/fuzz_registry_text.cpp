// The settings file from arbitrary bytes: it is either refused whole or read, and what is read
// (the lines not understood included) is written back to a text that reads the same again.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/registry_file.hpp"

namespace {

bool sameDocument(const platform::RegistryDocument& a, const platform::RegistryDocument& b) {
    if (a.keys.size() != b.keys.size() || a.otherLines != b.otherLines) {
        return false;
    }
    for (std::size_t k = 0; k < a.keys.size(); ++k) {
        if (a.keys[k].path != b.keys[k].path || a.keys[k].values.size() != b.keys[k].values.size() ||
            a.keys[k].otherLines != b.keys[k].otherLines) {
            return false;
        }
        for (std::size_t v = 0; v < a.keys[k].values.size(); ++v) {
            if (a.keys[k].values[v].name != b.keys[k].values[v].name ||
                a.keys[k].values[v].data != b.keys[k].values[v].data) {
                return false;
            }
        }
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto parsed = platform::parseRegistryText(text);
    if (!parsed) {
        return 0;
    }
    const auto again = platform::parseRegistryText(platform::formatRegistryText(*parsed));
    if (!again || !sameDocument(*parsed, *again)) {
        __builtin_trap();
    }
    return 0;
}
