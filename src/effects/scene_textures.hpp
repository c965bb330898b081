#pragma once

#include "effects/effect_set.hpp"
#include "effects/eye_ring.hpp"
#include "media/resources.hpp"
#include "render/texture_manager.hpp"

namespace effects {

// Makes the textures of every effect from the scene archive in `archive`: smoke, fog, skull fire,
// the blue, red, green and yellow sparks, then the eye frames from wide open to closed. Each is
// its own texture (never shared) named by its file in the folder "Texture/". A picture the archive
// lacks leaves its effect untextured; one that cannot be decoded does too, after the texture
// manager's warning.
void loadSceneTextures(EffectSet& effects, EyeRing& eyes, render::TextureManager& textures,
                       media::ResourceView& archive);

}  // namespace effects
