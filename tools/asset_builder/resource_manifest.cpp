/*
 * Reads the resource manifest, a text with one resource per line, into entries that know their
 * file name and sets. Each line loses its comment, is split at white space and checked, and
 * parsing stops at the first bad line. Problems are returned in the manifest's error field, so
 * callers must test it before using the entries, which may hold the lines read before the error.
 */
#include "resource_manifest.hpp"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>

namespace asset_builder {
namespace {

// Runs of blanks count as one separator, and the carriage return left by Windows line ends is
// dropped with them.
std::vector<std::string> words(std::string_view line) {
    std::istringstream in{std::string(line)};
    return {std::istream_iterator<std::string>(in), std::istream_iterator<std::string>()};
}

bool decimal(const std::string& text, std::uint32_t& out) {
    // Nine digits reach at most 999999999, which fits 32 bits, so stoul cannot overflow here.
    if (text.empty() || text.size() > 9 ||
        !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return false;
    }
    out = static_cast<std::uint32_t>(std::stoul(text));
    return true;
}

std::vector<std::string> setsOf(const std::string& column) {
    std::vector<std::string> sets;
    if (column == "-") {
        return sets;
    }
    std::size_t start = 0;
    // Empty pieces are skipped, so "a,,b" gives a and b. The last piece ends at column.size(),
    // which sets start one past it and ends the loop.
    while (start <= column.size()) {
        const std::size_t comma = std::min(column.find(',', start), column.size());
        if (comma > start) {
            sets.push_back(column.substr(start, comma - start));
        }
        start = comma + 1;
    }
    return sets;
}

}  // namespace

std::string ManifestEntry::fileName() const {
    return type + "_" + std::to_string(id) + "." + extension;
}

bool ManifestEntry::inSet(std::string_view set) const {
    return std::find(sets.begin(), sets.end(), set) != sets.end();
}

Manifest parseManifest(std::string_view text) {
    Manifest m;
    std::size_t lineNumber = 0;
    std::istringstream in{std::string(text)};
    for (std::string line; std::getline(in, line);) {
        ++lineNumber;
        // Without a `#`, find returns npos and substr keeps the whole line. Comment lines still
        // count in lineNumber.
        line = line.substr(0, line.find('#'));
        const std::vector<std::string> w = words(line);
        if (w.empty()) {
            continue;
        }
        ManifestEntry e;
        if (w.size() < 4 || w.size() > 5 || !decimal(w[1], e.id)) {
            m.error = "line " + std::to_string(lineNumber) + ": not type, id, extension, sets [source]";
            return m;
        }
        e.type = w[0];
        e.extension = w[2];
        e.sets = setsOf(w[3]);
        e.source = w.size() == 5 ? w[4] : std::string();
        for (const ManifestEntry& before : m.entries) {
            // Ids are compared as numbers, so 07 and 7 clash, and a different extension does not
            // make an entry distinct.
            if (before.type == e.type && before.id == e.id) {
                m.error =
                    "line " + std::to_string(lineNumber) + ": " + e.type + " " + w[1] + " is listed twice";
                return m;
            }
        }
        m.entries.push_back(std::move(e));
    }
    return m;
}

Manifest readManifest(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Manifest m;
        m.error = "cannot open " + path.string();
        return m;
    }
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return parseManifest(text);
}

}  // namespace asset_builder
