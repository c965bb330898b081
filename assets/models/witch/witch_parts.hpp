#pragma once

#include "assets/image/canvas.hpp"
#include "assets/models/atlas.hpp"
#include "assets/models/mesh.hpp"

namespace assets::models {

namespace witch_atlas {
constexpr int kSize = 512;
// Light ramps (shadow at u0, moonlit at u1) for the solid parts, which are drawn unlit.
constexpr AtlasRect kDress{0.0f, 0.0f, 0.5f, 0.0625f};
constexpr AtlasRect kSkin{0.0f, 0.0625f, 0.5f, 0.125f};
constexpr AtlasRect kHat{0.0f, 0.125f, 0.5f, 0.1875f};
constexpr AtlasRect kBand{0.0f, 0.1875f, 0.5f, 0.25f};
constexpr AtlasRect kWood{0.5f, 0.0f, 1.0f, 0.0625f};
constexpr AtlasRect kStraw{0.5f, 0.0625f, 1.0f, 0.125f};
constexpr AtlasRect kBoot{0.5f, 0.125f, 1.0f, 0.1875f};
constexpr AtlasRect kEye{0.5f, 0.1875f, 0.75f, 0.25f};
// Left clear: the two slivers that stretch her box to its fixed height take their texel here.
constexpr AtlasRect kClear{0.75f, 0.1875f, 1.0f, 0.25f};
// The cloak: across at u, from the shoulders (v0) to the ragged tail (v1), clear past its rags.
constexpr AtlasRect kCloak{0.0f, 0.25f, 1.0f, 0.75f};
// Strands of hair and straw: root at u0, tip at u1, clear outside the strands.
constexpr AtlasRect kHair{0.0f, 0.75f, 0.5f, 1.0f};
constexpr AtlasRect kTwigs{0.5f, 0.75f, 1.0f, 1.0f};
}  // namespace witch_atlas

constexpr float kWitchHeight = 644.9f;
// Where the painted moonlight comes from on the witch (she turns as she flies; above and ahead).
inline constexpr Vec3 kWitchLight{0.35f, 0.85f, -0.4f};

Mesh witchMesh();
// Two tiny triangles, drawn with the clear texel, above and below `centre` by half of `height`:
// they stretch a mesh's box to that height without showing, so the rider keeps her own size.
Mesh boxSlivers(Vec3 centre, float height);
assets::Canvas witchTexture();

}  // namespace assets::models
