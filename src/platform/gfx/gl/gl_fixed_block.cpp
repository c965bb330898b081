/*
 * Turns the Direct3D state of a draw into the numbers the emulating shader reads, and picks out
 * those that decide which program is needed. GlDevice::fillBlock clears the block, then copies
 * matrices, material, enabled lights, texture stages, alpha test and fog from the device's state,
 * moving lights into view space on the way. keyOf reads a filled block and keeps only switches and
 * modes, blanking several that have no effect, so that draws differing in colours or matrices
 * alone yield equal keys. The block must therefore be filled before its key is taken.
 */
#include <cmath>
#include <cstring>

#include "platform/gfx/gl/gl_device.hpp"
#include "platform/gfx/gl/gl_translate.hpp"

// The fixed-function emulation, first half: the uniform block a draw's states fill, and the key
// of the program variant that block needs.
namespace gfx::gl {

namespace {

void putColour(float (&out)[4], const ColorValue& c) {
    out[0] = c.r;
    out[1] = c.g;
    out[2] = c.b;
    out[3] = c.a;
}

// The 16 floats go out in row order, untransposed. Read as columns, GLSL's default, row i becomes
// column i, which turns Direct3D's row vector times matrix into matrix times column vector.
void putMatrix(float (&out)[16], const Matrix& m) {
    std::memcpy(out, m.m, sizeof out);
}

// With row vectors the left factor applies first: product(world, view) takes a point through
// world, then view.
Matrix product(const Matrix& a, const Matrix& b) {
    Matrix r;
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            r.m[i][j] =
                a.m[i][0] * b.m[0][j] + a.m[i][1] * b.m[1][j] + a.m[i][2] * b.m[2][j] + a.m[i][3] * b.m[3][j];
        }
    }
    return r;
}

// Where normals go under world x view: the inverse transpose of its upper 3 x 3. The shader's
// column c is row c of that matrix, which is column c of the inverse.
void putNormalMatrix(float (&out)[12], const Matrix& m) {
    const float a = m.m[0][0], b = m.m[0][1], c = m.m[0][2];
    const float d = m.m[1][0], e = m.m[1][1], f = m.m[1][2];
    const float g = m.m[2][0], h = m.m[2][1], i = m.m[2][2];
    const float det = a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g);
    // Starts as the identity, which is what remains when the matrix has no inverse, for example
    // after a scale by zero, or when its determinant is not finite. Normals then pass through
    // unchanged instead of becoming infinite or NaN.
    float inv[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    if (det != 0.0f && std::isfinite(det)) {
        // Each entry is a cofactor over the determinant. A scale of 2 along x gives det 2 and k
        // 0.5, so inv[0][0] is 0.5 and the other two diagonal entries are 1: the normal's x
        // shrinks where the surface is stretched.
        const float k = 1.0f / det;
        inv[0][0] = (e * i - f * h) * k;
        inv[0][1] = (c * h - b * i) * k;
        inv[0][2] = (b * f - c * e) * k;
        inv[1][0] = (f * g - d * i) * k;
        inv[1][1] = (a * i - c * g) * k;
        inv[1][2] = (c * d - a * f) * k;
        inv[2][0] = (d * h - e * g) * k;
        inv[2][1] = (b * g - a * h) * k;
        inv[2][2] = (a * e - b * d) * k;
    }
    std::memset(out, 0, sizeof out);
    for (int col = 0; col < 3; ++col) {
        for (int row = 0; row < 3; ++row) {
            // Each column takes four floats, of which the fourth stays 0 from the memset, so three
            // columns fill the 12.
            out[col * 4 + row] = inv[row][col];
        }
    }
}

// Treats the point as having w = 1, so the fourth row adds the translation. The resulting w is not
// computed, which is right for a view matrix without perspective.
Vector3 transformPoint(const Vector3& p, const Matrix& m) {
    return Vector3{p.x * m.m[0][0] + p.y * m.m[1][0] + p.z * m.m[2][0] + m.m[3][0],
                   p.x * m.m[0][1] + p.y * m.m[1][1] + p.z * m.m[2][1] + m.m[3][1],
                   p.x * m.m[0][2] + p.y * m.m[1][2] + p.z * m.m[2][2] + m.m[3][2]};
}

// Leaves out the fourth row, because moving the camera must not change a direction. The length is
// not normalised.
Vector3 transformDirection(const Vector3& v, const Matrix& m) {
    return Vector3{v.x * m.m[0][0] + v.y * m.m[1][0] + v.z * m.m[2][0],
                   v.x * m.m[0][1] + v.y * m.m[1][1] + v.z * m.m[2][1],
                   v.x * m.m[0][2] + v.y * m.m[1][2] + v.z * m.m[2][2]};
}

}  // namespace

// A value that would make no difference is written as 0, so that it cannot split equal draws over
// several program variants. With lighting off, for instance, a change of NormalizeNormals or of a
// material source leaves the key as it was.
FixedFunctionKey keyOf(const FixedFunctionBlock& b) {
    FixedFunctionKey key;
    auto& v = key.values;
    const bool lighting = b.flags[1] != 0;
    v[FixedFunctionKey::kFlags + 0] = b.flags[0];
    v[FixedFunctionKey::kFlags + 1] = b.flags[1];
    v[FixedFunctionKey::kFlags + 2] = lighting ? b.flags[2] : 0;
    v[FixedFunctionKey::kFlags + 3] = b.flags[3];
    v[FixedFunctionKey::kInputs + 0] = lighting ? b.inputs[0] : 0;
    v[FixedFunctionKey::kInputs + 1] = b.inputs[1];
    v[FixedFunctionKey::kInputs + 2] = b.inputs[2];
    // The local viewer counts only when lighting and specular are both on.
    v[FixedFunctionKey::kInputs + 3] = lighting && b.flags[3] != 0 ? b.inputs[3] : 0;
    for (int i = 0; i < 4; ++i) {
        v[static_cast<std::size_t>(FixedFunctionKey::kSources + i)] = lighting ? b.sources[i] : 0;
        v[static_cast<std::size_t>(FixedFunctionKey::kStage0 + i)] = b.stage0[i];
    }
    v[FixedFunctionKey::kTexCoordIndex + 0] = b.texCoordIndex[0];
    v[FixedFunctionKey::kTexCoordIndex + 1] = b.texCoordIndex[1];
    for (int i = 0; i < 3; ++i) {
        v[static_cast<std::size_t>(FixedFunctionKey::kStage0b + i)] = b.stage0b[i];
    }
    // Stage 1 only counts while stage 0 and stage 1 are both on.
    const bool stage1 = b.stage0[0] != static_cast<std::int32_t>(TextureOp::Disable) &&
                        b.stage1[0] != static_cast<std::int32_t>(TextureOp::Disable);
    // With stage 1 off only its operation is recorded, as Disable; its arguments stay out of the
    // key, so leftover stage states do not ask for another program.
    v[FixedFunctionKey::kStage1] = stage1 ? b.stage1[0] : static_cast<std::int32_t>(TextureOp::Disable);
    if (stage1) {
        for (int i = 1; i < 4; ++i) {
            v[static_cast<std::size_t>(FixedFunctionKey::kStage1 + i)] = b.stage1[i];
        }
        for (int i = 0; i < 3; ++i) {
            v[static_cast<std::size_t>(FixedFunctionKey::kStage1b + i)] = b.stage1b[i];
        }
    }
    v[FixedFunctionKey::kAlphaTest + 0] = b.alphaTest[0];
    // The comparison function matters only while the test is on. The reference value is left out
    // on purpose of the key: draws with 8 and 128 share a program and differ only in the block.
    v[FixedFunctionKey::kAlphaTest + 1] = b.alphaTest[0] != 0 ? b.alphaTest[1] : 0;
    for (int i = 0; i < 3; ++i) {
        v[static_cast<std::size_t>(FixedFunctionKey::kFog + i)] = b.fog[i];
    }
    return key;
}

void GlDevice::fillBlock(FixedFunctionBlock& b, bool pretransformed, bool hasNormal, bool hasDiffuse,
                         bool hasSpecular) {
    // Everything skipped below relies on this zero: the lights and their count in an unlit draw,
    // unused light slots, and the fog mode when fog is off.
    std::memset(&b, 0, sizeof b);
    const StateBlock& s = state_;
    const Matrix& world = *s.transform(TransformType::World);
    const Matrix& view = *s.transform(TransformType::View);
    putMatrix(b.world, world);
    putMatrix(b.view, view);
    putMatrix(b.projection, *s.transform(TransformType::Projection));
    // Pretransformed vertices are never lit, whatever the render state says.
    const bool lighting = !pretransformed && s.renderState(RenderState::Lighting) != 0;
    if (lighting) {
        putNormalMatrix(b.normalMatrix, product(world, view));
    }
    // Size and reciprocal size of the current target; neither dimension may be zero here, nor may
    // the viewport's below.
    b.target[0] = static_cast<float>(targetWidth_);
    b.target[1] = static_cast<float>(targetHeight_);
    b.target[2] = 1.0f / static_cast<float>(targetWidth_);
    b.target[3] = 1.0f / static_cast<float>(targetHeight_);
    // The range -1 to 1 spans the viewport, so a pixel is 2 / width wide and this is half of one:
    // 1/640 for a 640-wide viewport.
    b.pixelFix[0] = 1.0f / static_cast<float>(s.viewport.width);
    b.pixelFix[1] = 1.0f / static_cast<float>(s.viewport.height);
    const bool specularOn = s.renderState(RenderState::SpecularEnable) != 0;
    b.flags[0] = pretransformed ? 1 : 0;
    b.flags[1] = lighting ? 1 : 0;
    b.flags[2] = s.renderState(RenderState::NormalizeNormals) != 0 ? 1 : 0;
    b.flags[3] = specularOn ? 1 : 0;
    b.inputs[0] = hasNormal ? 1 : 0;
    b.inputs[1] = hasDiffuse ? 1 : 0;
    b.inputs[2] = hasSpecular ? 1 : 0;
    b.inputs[3] = s.renderState(RenderState::LocalViewer) != 0 ? 1 : 0;
    // A colour source that names a vertex colour the vertices do not carry falls back to the material.
    const bool colourVertex = s.renderState(RenderState::ColorVertex) != 0;
    // Returns 0 for the material, also when ColorVertex is off or the state holds a value above
    // Color2. Specular set to Color2 on vertices without a specular colour thus gives 0.
    auto source = [&](RenderState rs) {
        const std::uint32_t v = s.renderState(rs);
        if (!colourVertex || (v == MaterialSource::Color1 && !hasDiffuse) ||
            (v == MaterialSource::Color2 && !hasSpecular) || v > MaterialSource::Color2) {
            return 0;
        }
        return static_cast<int>(v);
    };
    b.sources[0] = source(RenderState::DiffuseMaterialSource);
    b.sources[1] = source(RenderState::SpecularMaterialSource);
    b.sources[2] = source(RenderState::AmbientMaterialSource);
    b.sources[3] = source(RenderState::EmissiveMaterialSource);
    putColour(b.materialDiffuse, s.material.diffuse);
    putColour(b.materialAmbient, s.material.ambient);
    putColour(b.materialSpecular, s.material.specular);
    putColour(b.materialEmissive, s.material.emissive);
    b.materialPower[0] = s.material.power;
    putArgb(b.ambient, s.renderState(RenderState::Ambient));
    if (lighting) {
        // Enabled lights are packed to the front: with lights 0 and 3 on, they land in slots 0 and
        // 1 and the count is 2.
        int n = 0;
        for (std::uint32_t i = 0; i < kMaxLights; ++i) {
            if (!s.lightEnabled[i]) {
                continue;
            }
            const Light& l = s.lights[i];
            auto& out = b.lights[n++];
            putColour(out.diffuse, l.diffuse);
            putColour(out.specular, l.specular);
            putColour(out.ambient, l.ambient);
            // Lights are placed in world space, so only the view matrix is applied to them, not
            // the world matrix of the object being drawn.
            const Vector3 p = transformPoint(l.position, view);
            const Vector3 d = transformDirection(l.direction, view);
            out.position[0] = p.x;
            out.position[1] = p.y;
            out.position[2] = p.z;
            out.position[3] = static_cast<float>(static_cast<std::uint32_t>(l.type));
            if (l.type == LightType::Directional) {
                // The shader wants the direction toward the light.
                out.direction[0] = -d.x;
                out.direction[1] = -d.y;
                out.direction[2] = -d.z;
            } else {
                out.direction[0] = d.x;
                out.direction[1] = d.y;
                out.direction[2] = d.z;
            }
            out.attenuation[0] = l.attenuation0;
            out.attenuation[1] = l.attenuation1;
            out.attenuation[2] = l.attenuation2;
            out.attenuation[3] = l.range;
            // Theta and phi are full cone angles, so they are halved, and the cosines can be
            // compared with a dot product directly. A theta of 90 degrees gives cos 45, about
            // 0.707; a wider cone gives a smaller number.
            out.spot[0] = std::cos(l.theta * 0.5f);
            out.spot[1] = std::cos(l.phi * 0.5f);
            out.spot[2] = l.falloff;
        }
        b.lightCount[0] = n;
    }
    // Only the low two bits are kept, which holds the index to 0 to 3; a state of 5 becomes 1.
    b.texCoordIndex[0] = static_cast<int>(s.stageState(0, StageState::TexCoordIndex) & 3);
    b.texCoordIndex[1] = static_cast<int>(s.stageState(1, StageState::TexCoordIndex) & 3);
    // Splits a stage over two arrays: colour operation, its two arguments and the alpha operation
    // in `a`, the alpha arguments and whether a texture is bound in `c`. The last entry of `c`
    // stays 0.
    auto stage = [&](std::uint32_t st, std::int32_t(&a)[4], std::int32_t(&c)[4]) {
        a[0] = static_cast<int>(s.stageState(st, StageState::ColorOp));
        a[1] = static_cast<int>(s.stageState(st, StageState::ColorArg1));
        a[2] = static_cast<int>(s.stageState(st, StageState::ColorArg2));
        a[3] = static_cast<int>(s.stageState(st, StageState::AlphaOp));
        c[0] = static_cast<int>(s.stageState(st, StageState::AlphaArg1));
        c[1] = static_cast<int>(s.stageState(st, StageState::AlphaArg2));
        const auto* t = static_cast<const GlTexture*>(s.textures[st].get());
        c[2] = t != nullptr ? 1 : 0;
    };
    stage(0, b.stage0, b.stage0b);
    stage(1, b.stage1, b.stage1b);
    putArgb(b.textureFactor, s.renderState(RenderState::TextureFactor));
    b.alphaTest[0] = s.renderState(RenderState::AlphaTestEnable) != 0 ? 1 : 0;
    b.alphaTest[1] = static_cast<int>(s.renderState(RenderState::AlphaFunc));
    b.alphaTest[2] = static_cast<int>(s.renderState(RenderState::AlphaRef) & 0xFF);
    if (s.renderState(RenderState::FogEnable) != 0) {
        const std::uint32_t table = s.renderState(RenderState::FogTableMode);
        const std::uint32_t vertex = s.renderState(RenderState::FogVertexMode);
        // Table fog wins over vertex fog. When fog is on but neither mode is set, -1 keeps that
        // case apart from fog being off, which leaves 0.
        b.fog[0] = table != FogMode::None ? static_cast<int>(table)
                                          : (vertex != FogMode::None ? static_cast<int>(vertex) : -1);
        b.fog[1] = table == FogMode::None && s.renderState(RenderState::RangeFogEnable) != 0 ? 1 : 0;
    }
    // Set when the context has no clip control. OpenGL then takes clip-space depth from -w to w,
    // whereas Direct3D's runs from 0 to w. Being part of the key, it selects a different variant.
    b.fog[2] = caps_.clipControl ? 0 : 1;
    // Render states are 32-bit integers, and these three carry the bits of a float, so they are
    // not read with the plain accessor.
    b.fogParams[0] = s.renderStateFloat(RenderState::FogStart);
    b.fogParams[1] = s.renderStateFloat(RenderState::FogEnd);
    b.fogParams[2] = s.renderStateFloat(RenderState::FogDensity);
    putArgb(b.fogColour, s.renderState(RenderState::FogColor));
}

}  // namespace gfx::gl
