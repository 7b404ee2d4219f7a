#pragma once

#include "game/render/SamplerSwap.h"

#include <OgreMaterial.h>

// The particle sprites' and the clouds' textures read from their nearest mipmap level in place of a
// blend of the two nearest. They move and fade, and the blend is a second lookup for each of the
// pixels they cover, often many deep; the nearest level changes a pixel inside them by a few steps
// of 255, which nobody sees in motion. (The sprites' clamped edges already give them samplers of
// their own that read one level; the clouds take the materials' default, trilinear or anisotropic.)
// Software only (SceneSpeedUps): a graphics card keeps the blend.
class EffectMipmaps {
public:
    // Switches every texture unit of the effects' materials (those the particle templates name and
    // those of the clouds' material file) to their nearest mipmap level, or back to their own sampler.
    void configure(bool nearestLevel);

    // Whether a material is one of the particle templates' or the clouds'.
    static bool isEffectMaterial(const Ogre::Material& material);

private:
    SamplerSwap nearest;
};
