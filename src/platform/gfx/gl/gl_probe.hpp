#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/gfx/types.hpp"

namespace gfx::gl {

// What the OpenGL implementation offers, asked once of a current context: the answers behind the
// adapter's format, depth and sample queries.
struct GlCapabilities {
    bool valid = false;
    std::string renderer;
    std::string version;
    std::uint32_t maxTextureSize = 0;
    std::uint32_t maxSamples = 0;
    bool s3tc = false;
    bool clipControl = false;
    std::vector<Format> colourTargets;
    std::vector<Format> depthTargets;
    std::vector<std::pair<Format, Format>> depthMatches;          // (colour, depth) pairs that complete
    std::vector<std::pair<Format, std::uint32_t>> colourSamples;  // most samples per colour format

    bool isColourTarget(Format f) const;
    bool isDepthTarget(Format f) const;
    bool matches(Format colour, Format depth) const;
    std::uint32_t maxSamplesFor(Format colour) const;
    bool isTextureFormat(Format f) const;
    Caps caps(std::uint32_t adapter) const;
};

GlCapabilities probeCurrentContext();

}  // namespace gfx::gl
