/*
 * Finds out what an OpenGL context can render to by trying it, and answers format questions from
 * the result. probeContext makes the context current, reads its limits and extensions, then builds
 * small framebuffers to see which colour formats, depth formats and pairs of them are complete.
 * The lists it fills are what the GlCapabilities lookups search later, without touching OpenGL
 * again. A result is valid only if at least one colour and one depth format passed.
 */
#include "platform/gfx/gl/gl_probe.hpp"

#include <epoxy/gl.h>

#include <algorithm>

#include "platform/gfx/gl/gl_formats.hpp"
#include "platform/gfx/state_device.hpp"

namespace gfx::gl {

namespace {

// A format missing from these two lists is never offered as a target, whatever the driver
// supports.
constexpr Format kColourCandidates[] = {Format::X8R8G8B8, Format::A8R8G8B8, Format::R5G6B5,
                                        Format::X1R5G5B5, Format::A1R5G5B5, Format::R8G8B8};
constexpr Format kDepthCandidates[] = {Format::D16, Format::D24X8, Format::D24S8, Format::D32};

// Zero samples gives plain storage. The new renderbuffer is left bound, and the caller has to
// delete it.
GLuint makeRenderbuffer(GLenum internalFormat, GLsizei samples) {
    GLuint rb = 0;
    glGenRenderbuffers(1, &rb);
    glBindRenderbuffer(GL_RENDERBUFFER, rb);
    if (samples > 0) {
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, internalFormat, 16, 16);
    } else {
        glRenderbufferStorage(GL_RENDERBUFFER, internalFormat, 16, 16);
    }
    return rb;
}

// Builds a throwaway framebuffer from the given formats and asks whether it is complete. A null
// pointer leaves that attachment out.
bool completes(const GlFormat* colour, const GlFormat* depth) {
    GLuint fbo = 0;
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    GLuint rbs[2] = {0, 0};
    if (colour) {
        rbs[0] = makeRenderbuffer(colour->internalFormat, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, rbs[0]);
    } else {
        // With no colour attachment, draw and read buffers that still name one would make the
        // framebuffer incomplete in OpenGL 3.3, and each depth format would fail when tried alone.
        glDrawBuffer(GL_NONE);
        glReadBuffer(GL_NONE);
    }
    if (depth) {
        rbs[1] = makeRenderbuffer(depth->internalFormat, 0);
        // Formats with stencil go to the combined attachment point, so both parts are tested.
        glFramebufferRenderbuffer(GL_FRAMEBUFFER,
                                  depth->stencil ? GL_DEPTH_STENCIL_ATTACHMENT : GL_DEPTH_ATTACHMENT,
                                  GL_RENDERBUFFER, rbs[1]);
    }
    // A GL error raised on the way, such as a refused storage format, also counts as a no.
    const bool ok =
        glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE && glGetError() == GL_NO_ERROR;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &fbo);
    // An attachment that was left out has name 0, which OpenGL ignores here.
    glDeleteRenderbuffers(2, rbs);
    return ok;
}

template <typename T>
bool contains(const std::vector<T>& list, const T& v) {
    return std::find(list.begin(), list.end(), v) != list.end();
}

}  // namespace

GlCapabilities probeContext(GlContext& context) {
    GlCapabilities c;
    if (!ensureCurrent(&context)) {
        return c;
    }
    c.probedOn = &context;
    // completes takes any pending error as a failure, so errors from earlier calls must be cleared
    // first.
    while (glGetError() != GL_NO_ERROR) {
    }
    // epoxy gives the version as major times ten plus minor, so 33 is OpenGL 3.3. Returning here
    // leaves valid false.
    if (!epoxy_is_desktop_gl() || epoxy_gl_version() < 33) {
        return c;
    }
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    // glGetString can return null, which a std::string must not be built from.
    c.renderer = renderer ? renderer : "";
    c.version = version ? version : "";
    GLint v = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &v);
    c.maxTextureSize = static_cast<std::uint32_t>(v);
    glGetIntegerv(GL_MAX_SAMPLES, &v);
    c.maxSamples = static_cast<std::uint32_t>(v);
    c.s3tc = epoxy_has_gl_extension("GL_EXT_texture_compression_s3tc");
    // Clip control is part of OpenGL from 4.5 on; older contexts may have it as an extension.
    c.clipControl = epoxy_gl_version() >= 45 || epoxy_has_gl_extension("GL_ARB_clip_control");

    for (Format f : kColourCandidates) {
        GlFormat g;
        if (glFormatOf(f, g) && completes(&g, nullptr)) {
            c.colourTargets.push_back(f);
            GLint count = 0;
            glGetInternalformativ(GL_RENDERBUFFER, g.internalFormat, GL_NUM_SAMPLE_COUNTS, 1, &count);
            // Holds at least one element; if the driver reports no counts, that single 0 is
            // dropped by the filter below.
            std::vector<GLint> samples(static_cast<std::size_t>(std::max(count, 1)), 0);
            if (count > 0) {
                glGetInternalformativ(GL_RENDERBUFFER, g.internalFormat, GL_SAMPLES, count, samples.data());
            }
            std::vector<std::uint32_t> offered;
            for (GLint n : samples) {
                // With reported counts 8, 4, 2 and 1 and a maximum of 4, only 4 and 2 are kept.
                if (n >= 2 && static_cast<std::uint32_t>(n) <= c.maxSamples) {
                    offered.push_back(static_cast<std::uint32_t>(n));
                }
            }
            // Ascending order matters: maxSamplesFor takes the last entry as the largest.
            std::sort(offered.begin(), offered.end());
            c.colourSamples.emplace_back(f, std::move(offered));
        }
    }
    for (Format d : kDepthCandidates) {
        GlFormat g;
        if (glFormatOf(d, g) && completes(nullptr, &g)) {
            c.depthTargets.push_back(d);
            // A depth format that works alone may still fail next to some colour format, so each
            // pair is tried. The colour formats must therefore be probed first.
            for (Format f : c.colourTargets) {
                GlFormat cg;
                // The result needs no check, as this format was already converted in the colour
                // loop.
                glFormatOf(f, cg);
                if (completes(&cg, &g)) {
                    c.depthMatches.emplace_back(f, d);
                }
            }
        }
    }
    while (glGetError() != GL_NO_ERROR) {
    }
    c.valid = !c.colourTargets.empty() && !c.depthTargets.empty();
    return c;
}

bool GlCapabilities::isColourTarget(Format f) const {
    return contains(colourTargets, f);
}
bool GlCapabilities::isDepthTarget(Format f) const {
    return contains(depthTargets, f);
}
bool GlCapabilities::matches(Format colour, Format depth) const {
    return contains(depthMatches, std::make_pair(colour, depth));
}

// Gives 0 both for a format that is no colour target and for one without multisample counts.
std::uint32_t GlCapabilities::maxSamplesFor(Format colour) const {
    for (const auto& [f, counts] : colourSamples) {
        if (f == colour && !counts.empty()) {
            return counts.back();
        }
    }
    return 0;
}

bool GlCapabilities::offersSamples(Format colour, std::uint32_t samples) const {
    for (const auto& [f, counts] : colourSamples) {
        if (f == colour) {
            return contains(counts, samples);
        }
    }
    return false;
}

// Looks for the names anywhere in the string, ignoring ASCII case, so extra text around "llvmpipe"
// does no harm.
bool isSoftwareRenderer(std::string_view renderer) {
    std::string lower(renderer);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c); });
    for (std::string_view name : {"llvmpipe", "softpipe", "swrast", "software rasterizer"}) {
        if (lower.find(name) != std::string::npos) {
            return true;
        }
    }
    return false;
}

bool GlCapabilities::softwareRenderer() const {
    return isSoftwareRenderer(renderer);
}

// The uncompressed formats are a fixed list, not probed. The DXT ones need the S3TC extension and
// either a hardware renderer or the caller's override.
bool GlCapabilities::isTextureFormat(Format f, bool compressedOnSoftware) const {
    switch (f) {
        case Format::A8R8G8B8:
        case Format::X8R8G8B8:
        case Format::R5G6B5:
        case Format::A1R5G5B5:
        case Format::X1R5G5B5:
        case Format::A4R4G4B4:
        case Format::A8:
            return true;
        case Format::Dxt1:
        case Format::Dxt3:
        case Format::Dxt5:
            return s3tc && (compressedOnSoftware || !softwareRenderer());
        default:
            return false;
    }
}

Caps GlCapabilities::caps(std::uint32_t adapter) const {
    return deviceCaps(adapter, maxTextureSize);
}

}  // namespace gfx::gl
