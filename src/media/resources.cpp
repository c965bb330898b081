#include "media/resources.hpp"

#include <cstddef>

namespace {

// Laid down by the assembler stubs of cmake/Resources.cmake, one record per linked resource.
struct ResourceRecord {
    const char* type;
    const std::uint8_t* begin;
    const std::uint8_t* end;
    std::uint32_t id;
    std::uint32_t reserved;
};

}  // namespace

// The linker provides these bounds of the record section; weak so that an executable with no
// resources at all still links and simply finds nothing.
extern "C" {
extern const ResourceRecord __start_gravemoor_resources[] __attribute__((weak, visibility("hidden")));
extern const ResourceRecord __stop_gravemoor_resources[] __attribute__((weak, visibility("hidden")));
}

namespace media {
namespace {

char upperAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

bool sameTypeName(std::string_view a, const char* b) {
    std::size_t i = 0;
    for (; i < a.size(); ++i) {
        if (b[i] == '\0' || upperAscii(a[i]) != upperAscii(b[i])) {
            return false;
        }
    }
    return b[i] == '\0';
}

}  // namespace

bool findResource(std::string_view type, std::uint32_t id, ResourceView& view) {
    view = ResourceView{};
    const ResourceRecord* first = __start_gravemoor_resources;
    const ResourceRecord* last = __stop_gravemoor_resources;
    if (first == nullptr || last == nullptr) {
        return false;
    }
    for (const ResourceRecord* r = first; r != last; ++r) {
        if (r->id == id && sameTypeName(type, r->type)) {
            view.data = r->begin;
            view.size = static_cast<std::uint32_t>(r->end - r->begin);
            return true;
        }
    }
    return false;
}

void openMediaResource(ResourceView& view, std::uint32_t id) {
    view = ResourceView{};
    findResource("MediaData", id, view);
}

}  // namespace media
