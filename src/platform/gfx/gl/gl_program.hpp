#pragma once

#include <epoxy/gl.h>

#include <array>
#include <compare>
#include <cstdint>
#include <string>

namespace gfx::gl {

// The uniform block of the fixed-function emulation, laid out as std140 sees it.
struct alignas(16) FixedFunctionBlock {
    float world[16];  // row-major, uploaded unchanged: GLSL's M * p is then p x M
    float view[16];
    float projection[16];
    float normalMatrix[12];   // inverse transpose of world x view, one row per vec4
    float target[4];          // render-target width, height, 1 / width, 1 / height
    float pixelFix[4];        // clip-space shift that puts Direct3D's pixel centres on GL's
    std::int32_t flags[4];    // pretransformed, lighting, normalise normals, specular enable
    std::int32_t inputs[4];   // has normal, has diffuse, has specular, local viewer
    std::int32_t sources[4];  // diffuse, specular, ambient, emissive: 0 material, 1 diffuse, 2 specular
    float materialDiffuse[4];
    float materialAmbient[4];
    float materialSpecular[4];
    float materialEmissive[4];
    float materialPower[4];
    float ambient[4];
    std::int32_t lightCount[4];
    struct alignas(16) LightBlock {
        float diffuse[4];
        float specular[4];
        float ambient[4];
        float position[4];     // eye space; w = light type
        float direction[4];    // eye space, toward the light for directional ones
        float attenuation[4];  // a0, a1, a2, range
        float spot[4];         // cos(theta / 2), cos(phi / 2), falloff
    } lights[8];
    std::int32_t texCoordIndex[4];
    std::int32_t stage0[4];   // colour op, colour arg 1, colour arg 2, alpha op
    std::int32_t stage0b[4];  // alpha arg 1, alpha arg 2, texture bound
    std::int32_t stage1[4];
    std::int32_t stage1b[4];
    float textureFactor[4];
    std::int32_t alphaTest[4];  // enabled, function, reference
    std::int32_t
        fog[4];          // mode (0 none, 1 exp, 2 exp2, 3 linear, -1 from specular alpha), range fog, z remap
    float fogParams[4];  // start, end, density
    float fogColour[4];
};

// The state that chooses the fixed-function program's code paths. llvmpipe runs every branch of
// a shader whose choices are uniforms, so each combination is compiled once with its choices as
// constants, which the compiler folds away.
struct FixedFunctionKey {
    enum : int {
        kFlags = 0,
        kInputs = 4,
        kSources = 8,
        kTexCoordIndex = 12,
        kStage0 = 14,
        kStage0b = 18,
        kStage1 = 21,
        kStage1b = 25,
        kAlphaTest = 28,
        kFog = 30,
        kCount = 33,
    };
    std::array<std::int32_t, kCount> values{};
    auto operator<=>(const FixedFunctionKey&) const = default;
};

// The variant a filled block needs: only the choices that change the code, the rest zeroed.
FixedFunctionKey keyOf(const FixedFunctionBlock& block);

// The complete source of one stage of the fixed-function program for `key`.
std::string fixedFunctionSource(const char* body, const FixedFunctionKey& key);

class Program {
  public:
    Program() = default;
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;
    ~Program();

    bool build(const char* vertexSource, const char* fragmentSource, std::string& error);
    GLuint id() const { return program_; }

  private:
    GLuint program_ = 0;
};

extern const char* const kFixedFunctionVertexShader;
extern const char* const kFixedFunctionFragmentShader;
extern const char* const kPresentVertexShader;
extern const char* const kPresentFragmentShader;

}  // namespace gfx::gl
