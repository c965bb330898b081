/*
 * Compiles and links GL programs and holds the shader text that reproduces Direct3D's
 * fixed-function pipeline. A fixed-function shader is assembled from a version line, the light
 * structure, the uniform block, constants taken from a key, and a body. Because the key's values
 * are compile-time constants, the GLSL compiler can drop the branches a variant doesn't take,
 * while values in the block can change between draws without a new program. The two present
 * shaders stand apart: they carry their own version line and use neither key nor block.
 */
#include "platform/gfx/gl/gl_program.hpp"

#include <string>
#include <vector>

namespace gfx::gl {

namespace {

// Returns a shader the caller must delete, or 0 with the driver's log in error. The failed shader
// object is deleted here, so callers have nothing to clean up for it.
GLuint compile(GLenum kind, const char* source, std::string& error) {
    GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        GLint length = 0;
        glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
        // GL's length includes the terminating zero. At least one zeroed byte is allocated, so an
        // empty log still reads as an empty string below.
        std::vector<char> log(static_cast<std::size_t>(length > 0 ? length : 1));
        glGetShaderInfoLog(shader, static_cast<GLsizei>(log.size()), nullptr, log.data());
        error = log.data();
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

// The context that owns the program, or one sharing with it, must be current when this runs. A
// program that was never built or failed to link holds 0 and makes no GL call.
Program::~Program() {
    if (program_ != 0) {
        glDeleteProgram(program_);
    }
}

// Builds both stages and links them, stopping at the first failure with its log in error. Call it
// once per object, since a successful compile overwrites program_ without deleting an earlier one.
// The shader objects are released on each path, so a finished Program owns just the linked
// program.
bool Program::build(const char* vertexSource, const char* fragmentSource, std::string& error) {
    GLuint vs = compile(GL_VERTEX_SHADER, vertexSource, error);
    if (vs == 0) {
        return false;
    }
    GLuint fs = compile(GL_FRAGMENT_SHADER, fragmentSource, error);
    if (fs == 0) {
        glDeleteShader(vs);
        return false;
    }
    program_ = glCreateProgram();
    glAttachShader(program_, vs);
    glAttachShader(program_, fs);
    glLinkProgram(program_);
    // A shader that is still attached is only marked for deletion; GL frees it along with the
    // program. Deleting here therefore covers both link success and link failure.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        GLint length = 0;
        glGetProgramiv(program_, GL_INFO_LOG_LENGTH, &length);
        std::vector<char> log(static_cast<std::size_t>(length > 0 ? length : 1));
        glGetProgramInfoLog(program_, static_cast<GLsizei>(log.size()), nullptr, log.data());
        error = log.data();
        glDeleteProgram(program_);
        // Keeps the destructor from deleting the same name again.
        program_ = 0;
        return false;
    }
    return true;
}

// The block as both stages declare it.
#define GRAVEMOOR_FIXED_BLOCK                  \
    "layout(std140) uniform FixedFunction {\n" \
    "    mat4 uWorld;\n"                       \
    "    mat4 uView;\n"                        \
    "    mat4 uProjection;\n"                  \
    "    mat3 uNormalMatrix;\n"                \
    "    vec4 uTarget;\n"                      \
    "    vec4 uPixelFix;\n"                    \
    "    ivec4 bFlags;\n"                      \
    "    ivec4 bInputs;\n"                     \
    "    ivec4 bSources;\n"                    \
    "    vec4 uMaterialDiffuse;\n"             \
    "    vec4 uMaterialAmbient;\n"             \
    "    vec4 uMaterialSpecular;\n"            \
    "    vec4 uMaterialEmissive;\n"            \
    "    vec4 uMaterialPower;\n"               \
    "    vec4 uAmbient;\n"                     \
    "    ivec4 uLightCount;\n"                 \
    "    LightBlock uLights[8];\n"             \
    "    ivec4 bTexCoordIndex;\n"              \
    "    ivec4 bStage0;\n"                     \
    "    ivec4 bStage0b;\n"                    \
    "    ivec4 bStage1;\n"                     \
    "    ivec4 bStage1b;\n"                    \
    "    vec4 uTextureFactor;\n"               \
    "    ivec4 bAlphaTest;\n"                  \
    "    ivec4 bFog;\n"                        \
    "    vec4 uFogParams;\n"                   \
    "    vec4 uFogColour;\n"                   \
    "};\n"

// Must come before the uniform block, which declares an array of it. Seven vec4 members leave no
// padding under std140, so a light takes 112 bytes and the eight in the block take 896. In the
// block itself, uNormalMatrix is a mat3 but std140 pads its columns to vec4, so it fills 48 bytes;
// the code that fills the buffer must match these offsets.
#define GRAVEMOOR_LIGHT_STRUCT                                                                            \
    "struct LightBlock { vec4 diffuse; vec4 specular; vec4 ambient; vec4 position; vec4 direction; vec4 " \
    "attenuation; vec4 spot; };\n"

// kFlags.x selects pretransformed input, where uTarget.zw must be one over the target size: pixel
// 0 of 640 maps to 0.5 / 640 * 2 - 1, about -0.998. Multiplying by w cancels the later perspective
// divide yet keeps interpolation perspective-correct. The other path flips y to get the same
// top-first rows. In light, position.w is the type, 3 being directional and 2 a spot, and
// attenuation.w is the range. Without a normal n is zero, so diffuse and specular light add
// nothing. The kFog.z remap takes z of 0 to -w and z of w to w.
const char* const kFixedFunctionVertexShader = R"(
layout(location = 0) in vec4 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aDiffuse;
layout(location = 3) in vec4 aSpecular;
layout(location = 4) in vec4 aTex0;
layout(location = 5) in vec4 aTex1;
layout(location = 6) in vec4 aTex2;
layout(location = 7) in vec4 aTex3;

out vec4 vDiffuse;
out vec4 vSpecular;
out vec2 vTex0;
out vec2 vTex1;
out float vFogDepth;

vec2 texSet(int i) {
    if (i == 1) return aTex1.xy;
    if (i == 2) return aTex2.xy;
    if (i == 3) return aTex3.xy;
    return aTex0.xy;
}

vec4 source(int which, vec4 material) {
    if (which == 1) return aDiffuse;
    if (which == 2) return aSpecular;
    return material;
}

void light(vec3 eyePos, vec3 n, out vec4 diffuse, out vec4 specular) {
    vec4 cd = source(kSources.x, uMaterialDiffuse);
    vec4 cs = source(kSources.y, uMaterialSpecular);
    vec4 ca = source(kSources.z, uMaterialAmbient);
    vec4 ce = source(kSources.w, uMaterialEmissive);
    vec3 ambientSum = uAmbient.rgb;
    vec3 diffuseSum = vec3(0.0);
    vec3 specularSum = vec3(0.0);
    for (int i = 0; i < uLightCount.x; ++i) {
        LightBlock l = uLights[i];
        int type = int(l.position.w);
        vec3 toLight;
        float atten = 1.0;
        if (type == 3) {
            toLight = normalize(l.direction.xyz);
        } else {
            vec3 d = l.position.xyz - eyePos;
            float dist = length(d);
            if (l.attenuation.w > 0.0 && dist > l.attenuation.w) continue;
            toLight = d / max(dist, 1e-6);
            atten = 1.0 / max(l.attenuation.x + l.attenuation.y * dist + l.attenuation.z * dist * dist, 1e-6);
            if (type == 2) {
                float rho = dot(-toLight, normalize(l.direction.xyz));
                if (rho <= l.spot.y) {
                    atten = 0.0;
                } else if (rho <= l.spot.x) {
                    atten *= pow(clamp((rho - l.spot.y) / max(l.spot.x - l.spot.y, 1e-6), 0.0, 1.0), l.spot.z);
                }
            }
        }
        ambientSum += l.ambient.rgb * atten;
        float ndotl = max(dot(n, toLight), 0.0);
        diffuseSum += l.diffuse.rgb * ndotl * atten;
        if (kFlags.w != 0 && ndotl > 0.0) {
            vec3 toEye = kInputs.w != 0 ? normalize(-eyePos) : vec3(0.0, 0.0, -1.0);
            vec3 h = normalize(toEye + toLight);
            specularSum += l.specular.rgb * pow(max(dot(n, h), 0.0), uMaterialPower.x) * atten;
        }
    }
    diffuse = vec4(clamp(ce.rgb + ca.rgb * ambientSum + cd.rgb * diffuseSum, 0.0, 1.0), clamp(cd.a, 0.0, 1.0));
    specular = vec4(clamp(cs.rgb * specularSum, 0.0, 1.0), cs.a);
}

void main() {
    if (kFlags.x != 0) {
        // Screen pixels with y down, z and reciprocal w as given.
        float w = aPosition.w != 0.0 ? 1.0 / aPosition.w : 1.0;
        // Framebuffers hold their top row first, as Direct3D's surfaces do: GL's y runs down here.
        vec2 ndc = (aPosition.xy + 0.5) * uTarget.zw * 2.0 - 1.0;
        gl_Position = vec4(ndc * w, aPosition.z * w, w);
        vDiffuse = kInputs.y != 0 ? aDiffuse : vec4(1.0);
        vSpecular = kInputs.z != 0 ? aSpecular : vec4(0.0);
        vFogDepth = w;
    } else {
        vec4 eye = uView * (uWorld * vec4(aPosition.xyz, 1.0));
        gl_Position = uProjection * eye;
        gl_Position.y = -gl_Position.y;
        gl_Position.xy += uPixelFix.xy * gl_Position.w;
        vFogDepth = kFog.y != 0 ? length(eye.xyz) : eye.z;
        if (kFlags.y != 0) {
            vec3 n = kInputs.x != 0 ? uNormalMatrix * aNormal : vec3(0.0);
            if (kFlags.z != 0 && dot(n, n) > 0.0) n = normalize(n);
            light(eye.xyz, n, vDiffuse, vSpecular);
        } else {
            vDiffuse = kInputs.y != 0 ? aDiffuse : vec4(1.0);
            vSpecular = kInputs.z != 0 ? aSpecular : vec4(0.0);
        }
    }
    if (kFog.z != 0) {
        // No clip control: Direct3D's 0..1 depth goes to GL's -1..1.
        gl_Position.z = 2.0 * gl_Position.z - gl_Position.w;
    }
    vTex0 = texSet(kTexCoordIndex.x);
    vTex1 = texSet(kTexCoordIndex.y);
}
)";

// An argument code's low four bits pick the source, 32 spreads its alpha and 16 then inverts it,
// so 50 gives one minus the texel's alpha. Operation 1 means disabled: in stage 0 it skips both
// stages, in stage 1 it keeps stage 0's result, and as an alpha operation it keeps the incoming
// alpha. The alpha test compares whole steps, 0.5 becoming 128, and takes its reference from the
// block. It runs before fog, which changes rgb alone. Linear fog from 10 to 20 at depth 15 gives
// 0.5, an even mix.
const char* const kFixedFunctionFragmentShader = R"(
uniform sampler2D uTexture0;
uniform sampler2D uTexture1;

in vec4 vDiffuse;
in vec4 vSpecular;
in vec2 vTex0;
in vec2 vTex1;
in float vFogDepth;

out vec4 fragColour;

vec4 argument(int code, vec4 texel, vec4 current, vec4 diffuse) {
    vec4 v;
    int which = code & 15;
    if (which == 0) v = diffuse;
    else if (which == 1) v = current;
    else if (which == 2) v = texel;
    else if (which == 3) v = uTextureFactor;
    else if (which == 4) v = vSpecular;
    else v = current;
    if ((code & 32) != 0) v = vec4(v.a);
    if ((code & 16) != 0) v = vec4(1.0) - v;
    return v;
}

vec4 operation(int op, vec4 a1, vec4 a2, vec4 texel, vec4 current, vec4 diffuse) {
    vec4 r;
    if (op == 2) r = a1;
    else if (op == 3) r = a2;
    else if (op == 4) r = a1 * a2;
    else if (op == 5) r = a1 * a2 * 2.0;
    else if (op == 6) r = a1 * a2 * 4.0;
    else if (op == 7) r = a1 + a2;
    else if (op == 8) r = a1 + a2 - 0.5;
    else if (op == 9) r = (a1 + a2 - 0.5) * 2.0;
    else if (op == 10) r = a1 - a2;
    else if (op == 11) r = a1 + a2 - a1 * a2;
    else if (op == 12) r = mix(a2, a1, diffuse.a);
    else if (op == 13) r = mix(a2, a1, texel.a);
    else if (op == 14) r = mix(a2, a1, uTextureFactor.a);
    else if (op == 15) r = a1 + a2 * (1.0 - texel.a);
    else if (op == 16) r = mix(a2, a1, current.a);
    else r = current;
    return clamp(r, 0.0, 1.0);
}

vec4 stage(ivec4 s, ivec4 sb, vec4 texel, vec4 current, vec4 diffuse) {
    vec4 c1 = argument(s.y, texel, current, diffuse);
    vec4 c2 = argument(s.z, texel, current, diffuse);
    vec3 colour = operation(s.x, c1, c2, texel, current, diffuse).rgb;
    float alpha = current.a;
    if (s.w != 1) {
        vec4 a1 = argument(sb.x, texel, current, diffuse);
        vec4 a2 = argument(sb.y, texel, current, diffuse);
        alpha = operation(s.w, a1, a2, texel, current, diffuse).a;
    }
    return vec4(colour, alpha);
}

vec4 sampleStage(sampler2D unit, vec2 uv, ivec4 sb) {
    // A stage with no texture reads opaque white.
    if (sb.z == 0) return vec4(1.0);
    return texture(unit, uv);
}

bool passes(int func, float value, float reference) {
    if (func == 1) return false;
    if (func == 2) return value < reference;
    if (func == 3) return value == reference;
    if (func == 4) return value <= reference;
    if (func == 5) return value > reference;
    if (func == 6) return value != reference;
    if (func == 7) return value >= reference;
    return true;
}

void main() {
    vec4 diffuse = vDiffuse;
    vec4 current = diffuse;
    if (kStage0.x != 1) {
        vec4 t0 = sampleStage(uTexture0, vTex0, kStage0b);
        current = stage(kStage0, kStage0b, t0, current, diffuse);
        if (kStage1.x != 1) {
            vec4 t1 = sampleStage(uTexture1, vTex1, kStage1b);
            current = stage(kStage1, kStage1b, t1, current, diffuse);
        }
    }
    if (kFlags.w != 0) {
        current.rgb = clamp(current.rgb + vSpecular.rgb, 0.0, 1.0);
    }
    if (kAlphaTest.x != 0) {
        float a = floor(current.a * 255.0 + 0.5);
        if (!passes(kAlphaTest.y, a, float(bAlphaTest.z))) discard;
    }
    if (kFog.x != 0) {
        float f = 1.0;
        float d = vFogDepth;
        if (kFog.x == 3) {
            float range = uFogParams.y - uFogParams.x;
            f = range != 0.0 ? (uFogParams.y - d) / range : (d < uFogParams.y ? 1.0 : 0.0);
        } else if (kFog.x == 1) {
            f = exp(-uFogParams.z * d);
        } else if (kFog.x == 2) {
            f = exp(-(uFogParams.z * d) * (uFogParams.z * d));
        } else {
            f = vSpecular.a;
        }
        current.rgb = mix(uFogColour.rgb, current.rgb, clamp(f, 0.0, 1.0));
    }
    fragColour = current;
}
)";

// The body must not carry a #version line, because GLSL wants that first and it is added here.
// Both stages of a program must be generated from the same key, or they would disagree on paths
// such as lighting and fog. A value that changes the generated text must be part of the key, since
// programs are cached by it.
std::string fixedFunctionSource(const char* body, const FixedFunctionKey& key) {
    const auto& k = key.values;
    // Writes one constant from consecutive key values, starting at first. With a count of 2 and
    // values 1 and 0, kTexCoordIndex becomes ivec4(1, 0, 0, 0).
    auto vec = [&k](const char* name, int first, int count) {
        std::string line = std::string("const ivec4 ") + name + " = ivec4(";
        for (int i = 0; i < 4; ++i) {
            // Components past count are written as 0, so the entries of the next group in the key
            // are not read by mistake.
            line += std::to_string(i < count ? k[static_cast<std::size_t>(first + i)] : 0);
            line += i < 3 ? ", " : ");\n";
        }
        return line;
    };
    // The light structure comes before the block because the block uses its type, and both come
    // before the body that reads them.
    std::string source = "#version 330 core\n" GRAVEMOOR_LIGHT_STRUCT GRAVEMOOR_FIXED_BLOCK;
    // These names are the ones the shader bodies read. The block has similarly named fields
    // starting with b, of which the bodies use bAlphaTest.z alone. Renaming a constant here means
    // renaming it in the bodies too.
    source += vec("kFlags", FixedFunctionKey::kFlags, 4);
    source += vec("kInputs", FixedFunctionKey::kInputs, 4);
    source += vec("kSources", FixedFunctionKey::kSources, 4);
    source += vec("kTexCoordIndex", FixedFunctionKey::kTexCoordIndex, 2);
    source += vec("kStage0", FixedFunctionKey::kStage0, 4);
    // The b half carries the two alpha arguments and a texture flag; a flag of 0 makes the stage
    // read opaque white without sampling.
    source += vec("kStage0b", FixedFunctionKey::kStage0b, 3);
    source += vec("kStage1", FixedFunctionKey::kStage1, 4);
    source += vec("kStage1b", FixedFunctionKey::kStage1b, 3);
    // Two values, the enable switch and the comparison. The reference stays in the uniform block,
    // so changing it doesn't require another program.
    source += vec("kAlphaTest", FixedFunctionKey::kAlphaTest, 2);
    // The fog mode, the choice of radial distance over eye-space z, and the switch for remapping
    // depth when there is no clip control.
    source += vec("kFog", FixedFunctionKey::kFog, 3);
    return source + body;
}

// The last pass of a frame: the back buffer to the window through the gamma ramp.
const char* const kPresentVertexShader = R"(#version 330 core
out vec2 vUv;
void main() {
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    // The back buffer holds its top row first; the window wants its bottom row first.
    vUv = vec2(corner.x, 1.0 - corner.y);
    gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Its vertex partner needs no vertex data: ids 0, 1 and 2 give corners (0, 0), (2, 0) and (0, 2),
// one triangle that covers the window. Here each channel is rounded to an index from 0 to 255, so
// uGamma must be at least 256 texels wide and is fetched without filtering. The inner rounding
// restores the exact 16-bit entry before the high byte is taken; without it, 0x8000 read back
// slightly low could fall to 127. An entry of 0x80FF gives 128, output as 128 / 255.
const char* const kPresentFragmentShader = R"(#version 330 core
uniform sampler2D uFrame;
uniform sampler2D uGamma;
in vec2 vUv;
out vec4 fragColour;
void main() {
    vec3 c = texture(uFrame, vUv).rgb;
    ivec3 i = ivec3(clamp(c, 0.0, 1.0) * 255.0 + 0.5);
    // The display takes the high byte of each 16-bit ramp entry.
    vec3 ramp = vec3(texelFetch(uGamma, ivec2(i.r, 0), 0).r, texelFetch(uGamma, ivec2(i.g, 0), 0).g,
                     texelFetch(uGamma, ivec2(i.b, 0), 0).b);
    fragColour = vec4(floor(floor(ramp * 65535.0 + 0.5) / 256.0) / 255.0, 1.0);
}
)";

}  // namespace gfx::gl
