/*
 * Defines the plain values that pass between callers and a graphics device: result codes, formats,
 * state names with their values, and the structs for transforms, lights, surfaces and locks.
 * States are set as a pair of a scoped name and a raw 32-bit value, so the value enumerators
 * convert implicitly and floats are passed as bits. The structs own no resources and can be copied
 * freely; the window and the locked memory are held as bare pointers. Numbers must stay as they
 * are, since stored data uses them.
 */
#pragma once

// The device vocabulary: Direct3D 8's names and numbers, so that the system's logic reads as it was
// designed and stored values (format codes, vertex format codes, state values) keep their meaning.

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

// Declared here so that a window pointer can be named without including SDL's headers.
struct SDL_Window;

namespace gfx {

// HRESULT-style results: 0 is success, negative values are failures.
using Result = std::int32_t;

constexpr Result kOk = 0;
// The top bit is set in each failure code, which makes it negative as a signed 32-bit number:
// 0x80004005 becomes -2147467259. The tests below rely on that sign.
constexpr Result kFail = static_cast<Result>(0x80004005u);
constexpr Result kInvalidArgument = static_cast<Result>(0x80070057u);
constexpr Result kOutOfMemory = static_cast<Result>(0x8007000Eu);
constexpr Result kErrDeviceLost = static_cast<Result>(0x88760868u);
constexpr Result kErrDeviceNotReset = static_cast<Result>(0x88760869u);
constexpr Result kErrNotAvailable = static_cast<Result>(0x8876086Au);
constexpr Result kErrInvalidCall = static_cast<Result>(0x8876086Cu);
constexpr Result kErrOutOfVideoMemory = static_cast<Result>(0x8876017Cu);
constexpr Result kErrInvalidData = static_cast<Result>(0x88760B59u);  // an image the loader cannot read

// Tests the sign and not equality with kOk, so a positive code also counts as success.
constexpr bool succeeded(Result r) {
    return r >= 0;
}
constexpr bool failed(Result r) {
    return r < 0;
}

// The window a device presents into. Null with a headless driver: the device then presents into an
// offscreen picture of the back buffer's size.
using WindowHandle = SDL_Window*;

// The first character lands in the lowest byte: 'D', 'X', 'T', '1' gives 0x31545844. Going through
// unsigned char keeps a negative char from spreading its sign over the higher bytes.
constexpr std::uint32_t makeFourCc(char a, char b, char c, char d) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(a)) |
           (static_cast<std::uint32_t>(static_cast<unsigned char>(b)) << 8) |
           (static_cast<std::uint32_t>(static_cast<unsigned char>(c)) << 16) |
           (static_cast<std::uint32_t>(static_cast<unsigned char>(d)) << 24);
}

// Channel names run from the highest bits to the lowest, so the bytes of A8R8G8B8 lie in
// little-endian memory as B, G, R, A.
enum class Format : std::uint32_t {
    Unknown = 0,
    R8G8B8 = 20,
    A8R8G8B8 = 21,
    X8R8G8B8 = 22,
    R5G6B5 = 23,
    X1R5G5B5 = 24,
    A1R5G5B5 = 25,
    A4R4G4B4 = 26,
    A8 = 28,
    D16Lockable = 70,
    D32 = 71,
    D15S1 = 73,
    D24S8 = 75,
    D24X8 = 77,
    D24X4S4 = 79,
    D16 = 80,
    Index16 = 101,
    Index32 = 102,
    Dxt1 = makeFourCc('D', 'X', 'T', '1'),
    Dxt2 = makeFourCc('D', 'X', 'T', '2'),
    Dxt3 = makeFourCc('D', 'X', 'T', '3'),
    Dxt4 = makeFourCc('D', 'X', 'T', '4'),
    Dxt5 = makeFourCc('D', 'X', 'T', '5'),
};

enum class DeviceType : std::uint32_t { Hal = 1, Ref = 2, Sw = 3 };

enum class ResourceType : std::uint32_t {
    Surface = 1,
    Volume = 2,
    Texture = 3,
    VolumeTexture = 4,
    CubeTexture = 5
};

enum class Pool : std::uint32_t { Default = 0, Managed = 1, SystemMem = 2, Scratch = 3 };

// The type decides how many vertices a primitive count needs: four triangles take 12 as a list,
// but 6 as a strip or a fan.
enum class PrimitiveType : std::uint32_t {
    PointList = 1,
    LineList = 2,
    LineStrip = 3,
    TriangleList = 4,
    TriangleStrip = 5,
    TriangleFan = 6,
};

// In Direct3D's numbering the texture matrices follow one another from Texture0, so stage 2 would
// be 18.
enum class TransformType : std::uint32_t { View = 2, Projection = 3, Texture0 = 16, World = 256 };

enum class LightType : std::uint32_t { Point = 1, Spot = 2, Directional = 3 };

// Render states (D3DRS_*). DepthClampEnable is our own addition: the sky box is drawn with depth
// clamping so that the far plane cannot cut it.
enum class RenderState : std::uint32_t {
    ZEnable = 7,
    FillMode = 8,
    ShadeMode = 9,
    ZWriteEnable = 14,
    AlphaTestEnable = 15,
    LastPixel = 16,
    SrcBlend = 19,
    DestBlend = 20,
    CullMode = 22,
    ZFunc = 23,
    AlphaRef = 24,
    AlphaFunc = 25,
    DitherEnable = 26,
    AlphaBlendEnable = 27,
    FogEnable = 28,
    SpecularEnable = 29,
    ZVisible = 30,
    FogColor = 34,
    FogTableMode = 35,
    // Start, end and density of the fog are floats, passed through floatBits; a plain integer 1
    // would be read as a tiny fraction, not as 1.0.
    FogStart = 36,
    FogEnd = 37,
    FogDensity = 38,
    EdgeAntialias = 40,
    ZBias = 47,
    RangeFogEnable = 48,
    StencilEnable = 52,
    StencilFail = 53,
    StencilZFail = 54,
    StencilPass = 55,
    StencilFunc = 56,
    StencilRef = 57,
    StencilMask = 58,
    StencilWriteMask = 59,
    // The constant colour that a stage reads through TextureArg::TFactor.
    TextureFactor = 60,
    Wrap0 = 128,
    Clipping = 136,
    Lighting = 137,
    Ambient = 139,
    FogVertexMode = 140,
    ColorVertex = 141,
    LocalViewer = 142,
    NormalizeNormals = 143,
    DiffuseMaterialSource = 145,
    SpecularMaterialSource = 146,
    AmbientMaterialSource = 147,
    EmissiveMaterialSource = 148,
    VertexBlend = 151,
    ClipPlaneEnable = 152,
    SoftwareVertexProcessing = 153,
    PointSize = 154,
    PointSizeMin = 155,
    PointSpriteEnable = 156,
    PointScaleEnable = 157,
    MultiSampleAntialias = 161,
    MultiSampleMask = 162,
    ColorWriteEnable = 168,
    BlendOp = 171,
    // Lies far above the Direct3D numbers in the list, which end at 171, so it cannot collide with
    // them. An array indexed directly by state number would need room for it.
    DepthClampEnable = 1000,
};

// Texture-stage states (D3DTSS_*).
enum class StageState : std::uint32_t {
    ColorOp = 1,
    ColorArg1 = 2,
    ColorArg2 = 3,
    AlphaOp = 4,
    AlphaArg1 = 5,
    AlphaArg2 = 6,
    // Differs from stage to stage on a new device, where it starts as the stage's own number.
    TexCoordIndex = 11,
    AddressU = 13,
    AddressV = 14,
    BorderColor = 15,
    MagFilter = 16,
    MinFilter = 17,
    MipFilter = 18,
    MipMapLodBias = 19,
    MaxMipLevel = 20,
    MaxAnisotropy = 21,
    TextureTransformFlags = 24,
    AddressW = 25,
    ColorArg0 = 26,
    AlphaArg0 = 27,
    ResultArg = 28,
};

// State values. Plain enumerators inside a struct, so that they convert to the state's 32-bit value
// exactly as the Direct3D constants do.
struct ZBuffer {
    enum : std::uint32_t { False = 0, True = 1, UseW = 2 };
};
// Shares its name with RenderState::FillMode without a clash, because that enumerator is scoped.
// The same holds for ShadeMode and BlendOp.
struct FillMode {
    enum : std::uint32_t { Point = 1, Wireframe = 2, Solid = 3 };
};
struct ShadeMode {
    enum : std::uint32_t { Flat = 1, Gouraud = 2, Phong = 3 };
};
// Numbering starts at 1, so a zeroed value is no blend factor. SrcAlpha for the source with
// InvSrcAlpha for the destination is ordinary transparency: at alpha 0.25 the result is a quarter
// source and three quarters destination.
struct Blend {
    enum : std::uint32_t {
        Zero = 1,
        One = 2,
        SrcColor = 3,
        InvSrcColor = 4,
        SrcAlpha = 5,
        InvSrcAlpha = 6,
        DestAlpha = 7,
        InvDestAlpha = 8,
        DestColor = 9,
        InvDestColor = 10,
        SrcAlphaSat = 11,
        BothSrcAlpha = 12,
        BothInvSrcAlpha = 13,
    };
};
struct BlendOp {
    enum : std::uint32_t { Add = 1, Subtract = 2, RevSubtract = 3, Min = 4, Max = 5 };
};
// Names the winding that is thrown away, not the one that is kept.
struct Cull {
    enum : std::uint32_t { None = 1, Cw = 2, Ccw = 3 };
};
// One less than the value is a set of bits: 1 for less, 2 for equal, 4 for greater. LessEqual is
// 4, and 4 - 1 = 3 combines less and equal; Always is 8, and 7 has all three bits.
struct Cmp {
    enum : std::uint32_t {
        Never = 1,
        Less = 2,
        Equal = 3,
        LessEqual = 4,
        Greater = 5,
        NotEqual = 6,
        GreaterEqual = 7,
        Always = 8,
    };
};
struct FogMode {
    enum : std::uint32_t { None = 0, Exp = 1, Exp2 = 2, Linear = 3 };
};
struct MaterialSource {
    enum : std::uint32_t { Material = 0, Color1 = 1, Color2 = 2 };
};
struct TextureOp {
    enum : std::uint32_t {
        Disable = 1,
        SelectArg1 = 2,
        SelectArg2 = 3,
        Modulate = 4,
        Modulate2x = 5,
        Modulate4x = 6,
        Add = 7,
        AddSigned = 8,
        AddSigned2x = 9,
        Subtract = 10,
        AddSmooth = 11,
        BlendDiffuseAlpha = 12,
        BlendTextureAlpha = 13,
        BlendFactorAlpha = 14,
        BlendTextureAlphaPm = 15,
        BlendCurrentAlpha = 16,
    };
};
// The low four bits choose the source and the two higher flags modify it. Texture | Complement is
// 0x12; masking with SelectMask gives back 2, which is Texture.
struct TextureArg {
    enum : std::uint32_t {
        SelectMask = 0x0F,
        Diffuse = 0,
        Current = 1,
        Texture = 2,
        TFactor = 3,
        Specular = 4,
        Temp = 5,
        Complement = 0x10,
        AlphaReplicate = 0x20,
    };
};
struct TextureAddress {
    enum : std::uint32_t { Wrap = 1, Mirror = 2, Clamp = 3, Border = 4, MirrorOnce = 5 };
};
struct TextureFilter {
    enum : std::uint32_t { None = 0, Point = 1, Linear = 2, Anisotropic = 3 };
};
struct ClearFlags {
    enum : std::uint32_t { Target = 1, ZBuffer = 2, Stencil = 4 };
};
struct Usage {
    enum : std::uint32_t { RenderTarget = 1, DepthStencil = 2, WriteOnly = 8, Dynamic = 0x200 };
};
struct LockFlags {
    enum : std::uint32_t { ReadOnly = 0x10, Discard = 0x2000, NoOverwrite = 0x1000 };
};
struct CreateFlags {
    enum : std::uint32_t { SoftwareVertexProcessing = 0x20, HardwareVertexProcessing = 0x40 };
};
struct SwapEffect {
    enum : std::uint32_t { Discard = 1, Flip = 2, Copy = 3 };
};
struct GammaFlags {
    enum : std::uint32_t { NoCalibration = 0, Calibrate = 1 };
};
struct DevCaps {
    enum : std::uint32_t { TlVertexSystemMemory = 0x40, HwTransformAndLight = 0x10000 };
};

// Flexible vertex format bits (D3DFVF_*).
struct Fvf {
    enum : std::uint32_t {
        Xyz = 0x002,
        XyzRhw = 0x004,
        // Compare the masked position bits with Xyz or XyzRhw; the mask covers more bits than
        // those two use.
        PositionMask = 0x00E,
        Normal = 0x010,
        PSize = 0x020,
        Diffuse = 0x040,
        Specular = 0x080,
        // The number of texture coordinate sets is a count, not a set of flags. Xyz | Normal |
        // Tex1 is 0x112, and (0x112 & 0xF00) >> 8 is 1. Tex3 equals Tex1 | Tex2, so testing a
        // single bit gives wrong answers.
        TexCountMask = 0xF00,
        TexCountShift = 8,
        Tex1 = 0x100,
        Tex2 = 0x200,
        Tex3 = 0x300,
    };
};

// The upper half tells vertex shaders (0xFFFE) from pixel shaders (0xFFFF); the lower two bytes
// are major and minor version, here 1.1.
constexpr std::uint32_t kVertexShaderVersion11 = 0xFFFE0101u;
constexpr std::uint32_t kPixelShaderVersion11 = 0xFFFF0101u;

// The multisample types the device layer asks about: none, then 2 to 16 samples.
using MultiSampleType = std::uint32_t;

// A packed 0xAARRGGBB colour.
using Color = std::uint32_t;

// Channels are masked, not clamped, so an input above 255 wraps: 256 becomes 0 and 300 becomes 44.
constexpr Color makeArgb(std::uint32_t a, std::uint32_t r, std::uint32_t g, std::uint32_t b) {
    return ((a & 0xFF) << 24) | ((r & 0xFF) << 16) | ((g & 0xFF) << 8) | (b & 0xFF);
}

// Float-valued states travel as their bit pattern.
constexpr std::uint32_t floatBits(float f) {
    // Keeps the bits instead of converting the number: 1.0f gives 0x3F800000, where a cast would
    // give 1. Being constexpr, it can also fill constant tables.
    return std::bit_cast<std::uint32_t>(f);
}
// The exact inverse of floatBits.
inline float bitsFloat(std::uint32_t u) {
    float f;
    std::memcpy(&f, &u, sizeof f);
    return f;
}

struct Vector3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};

// Sixteen floats, row-major, for row vectors: p' = p x M, translation in the fourth row.
struct Matrix {
    // Starts as all zeros, not as the identity; call identity() for a matrix that changes nothing.
    float m[4][4] = {};

    static Matrix identity() {
        Matrix r;
        r.m[0][0] = r.m[1][1] = r.m[2][2] = r.m[3][3] = 1.0f;
        return r;
    }
    // Compares exactly, float by float, without tolerance: a matrix holding a NaN differs even
    // from itself.
    bool operator==(const Matrix&) const = default;
};

struct ColorValue {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    // Defaults to 0, so a colour with only r, g and b filled in has zero alpha.
    float a = 0.0f;
    bool operator==(const ColorValue&) const = default;
};

struct Material {
    ColorValue diffuse;
    ColorValue ambient;
    ColorValue specular;
    ColorValue emissive;
    float power = 0.0f;
    bool operator==(const Material&) const = default;
};

struct Light {
    LightType type = LightType::Directional;
    ColorValue diffuse;
    ColorValue specular;
    ColorValue ambient;
    Vector3 position;
    Vector3 direction;
    float range = 0.0f;
    float falloff = 0.0f;
    // In Direct3D's lighting the three factors form the divisor a0 + a1 * d + a2 * d * d at
    // distance d. With 1, 0 and 0.25 a light 2 units away is halved: 1 / (1 + 0.25 * 4). They all
    // start at 0, so a point or spot light needs at least one set.
    float attenuation0 = 0.0f;
    float attenuation1 = 0.0f;
    float attenuation2 = 0.0f;
    float theta = 0.0f;
    float phi = 0.0f;
};

// A default viewport covers nothing, since width and height are 0, but its depth range is already
// the full 0 to 1.
struct Viewport {
    std::uint32_t x = 0;
    std::uint32_t y = 0;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    float minZ = 0.0f;
    float maxZ = 1.0f;
    bool operator==(const Viewport&) const = default;
};

struct DisplayMode {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t refreshRate = 0;
    Format format = Format::Unknown;
};

// The device capabilities the system reads (a subset of D3DCAPS8).
struct Caps {
    DeviceType deviceType = DeviceType::Hal;
    std::uint32_t adapterOrdinal = 0;
    std::uint32_t devCaps = 0;
    // A 0 here, as in a default Caps, makes the texture loader apply no size limit.
    std::uint32_t maxTextureWidth = 0;
    std::uint32_t maxTextureHeight = 0;
    std::uint32_t maxActiveLights = 0;
    std::uint32_t maxSimultaneousTextures = 0;
    std::uint32_t maxTextureBlendStages = 0;
    std::uint32_t maxPrimitiveCount = 0;
    std::uint32_t maxVertexIndex = 0;
    std::uint32_t maxStreams = 0;
    std::uint32_t vertexShaderVersion = 0;
    std::uint32_t pixelShaderVersion = 0;
};

struct PresentParameters {
    std::uint32_t backBufferWidth = 0;
    std::uint32_t backBufferHeight = 0;
    Format backBufferFormat = Format::Unknown;
    std::uint32_t backBufferCount = 0;
    MultiSampleType multiSampleType = 0;
    std::uint32_t swapEffect = 0;
    WindowHandle deviceWindow = nullptr;
    bool windowed = false;
    bool enableAutoDepthStencil = false;
    Format autoDepthStencilFormat = Format::Unknown;
    std::uint32_t flags = 0;
    std::uint32_t fullScreenRefreshRate = 0;
    std::uint32_t presentationInterval = 0;
};

// Three channels of 256 16-bit entries; 65535 is full intensity.
struct GammaRamp {
    std::array<std::uint16_t, 256> red{};
    std::array<std::uint16_t, 256> green{};
    std::array<std::uint16_t, 256> blue{};
    bool operator==(const GammaRamp&) const = default;

    static GammaRamp identity() {
        GammaRamp g;
        for (int i = 0; i < 256; ++i) {
            // Steps of 256 keep the values within 16 bits: entry 1 is 256, entry 128 is 32768 and
            // the last, entry 255, is 65280.
            g.red[i] = g.green[i] = g.blue[i] = static_cast<std::uint16_t>(i * 256);
        }
        return g;
    }
};

struct SurfaceDesc {
    Format format = Format::Unknown;
    ResourceType type = ResourceType::Surface;
    std::uint32_t usage = 0;
    Pool pool = Pool::Default;
    MultiSampleType multiSampleType = 0;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

struct LockedRect {
    std::int32_t pitch = 0;  // bytes from one row (or row of 4x4 blocks) to the next
    // Points at memory that belongs to someone else. packLevel refuses a null pointer but cannot
    // check the size behind it, so the memory must hold pitch bytes for each row.
    void* bits = nullptr;
};

}  // namespace gfx
