// The editor's world: it owns every entity, particle, palette, text, font, image and model of
// the level view. One object, created on first use. Removals take the newest entry of an item.
#pragma once

#include "editor/framework/CTextureList.h"
#include "editor/framework/OwnedList.h"
#include "editor/framework/models/Model.h"

#include <cstddef>
#include <string>

class CBitmap;
class CEntity;
class CFont;
class CParticle;
class CText;
class ImagePalette;

class CWorld {
public:
    static CWorld* instance();
    // Deletes every entity, particle, palette, text, font, image and model, then the world.
    static void deleteInstance();

    // A font file that cannot be opened still gives an (empty) font, which is listed.
    CFont* loadFont(const std::string& path);

    // The palette read from the file, read on first use. A file that cannot be opened gives an
    // empty palette under no path, listed anew at each request.
    ImagePalette* getPalette(const std::string& path);

    // A path holding ".tvf" anywhere is a raw indexed image, any other a FreeImage image.
    void loadTexture(const std::string& path);
    CBitmap* getTexture(const std::string& path);
    unsigned textureCount() const { return textures.getLoadCount(); }
    CBitmap* textureAt(std::size_t index) const;

    // Each list owns its items: removing one deletes it (OwnedList).
    OwnedList<CEntity> entities;
    OwnedList<CParticle> particles;
    OwnedList<ImagePalette> palettes;
    OwnedList<CText> texts;
    OwnedList<CFont> fonts;
    CTextureList textures;
    ModelCache models;

private:
    CWorld() = default;
    ~CWorld();
    CWorld(const CWorld&) = delete;
    CWorld& operator=(const CWorld&) = delete;
};
