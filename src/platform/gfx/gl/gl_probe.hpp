#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/gfx/gl/gl_context.hpp"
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
    std::vector<std::pair<Format, Format>> depthMatches;  // (colour, depth) pairs that complete
    // The sample counts the driver reports for each colour format (GL rounds a count it lacks up
    // to one it has, so only these are real choices).
    std::vector<std::pair<Format, std::vector<std::uint32_t>>> colourSamples;
    // The context the answers came from; they hold for the contexts it draws with.
    const GlContext* probedOn = nullptr;

    bool isColourTarget(Format f) const;
    bool isDepthTarget(Format f) const;
    bool matches(Format colour, Format depth) const;
    std::uint32_t maxSamplesFor(Format colour) const;
    bool offersSamples(Format colour, std::uint32_t samples) const;
    // A software rasteriser (Mesa's llvmpipe, softpipe, swrast): sampling block-compressed
    // textures costs it more than plain ones, so the DXT formats are declined there.
    bool softwareRenderer() const;
    // `compressedOnSoftware`: offer the DXT formats on a software rasteriser all the same.
    bool isTextureFormat(Format f, bool compressedOnSoftware = false) const;
    Caps caps(std::uint32_t adapter) const;
};

// Whether a GL_RENDERER string names a software rasteriser.
bool isSoftwareRenderer(std::string_view renderer);

// Makes `context` current and asks it.
GlCapabilities probeContext(GlContext& context);

}  // namespace gfx::gl
