// The editor's world: it owns every entity, particle, palette, text, font, image and model of
// the level view. One object, created on first use. Removals take the newest entry of an item.
#pragma once

#include "editor/framework/CTextureList.h"
#include "editor/framework/IndexedList.h"
#include "editor/framework/models/Model.h"

#include <cstddef>
#include <string>
#include <vector>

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

    CEntity* addEntity(CEntity* entity);
    // The entry leaves the list before the entity's destructor runs, because that destructor may
    // remove further entities.
    void removeEntity(CEntity* entity);
    void removeEntityAt(std::size_t index);
    std::size_t entityCount() const { return entities.size(); }
    CEntity* entityAt(std::size_t index);
    bool containsEntity(const CEntity* entity) const;

    CParticle* addParticle(CParticle* particle);
    void removeParticleAt(std::size_t index);
    std::size_t particleCount() const { return particles.size(); }
    CParticle* particleAt(std::size_t index) const;

    CText* addText(CText* text);
    void removeText(CText* text);
    void removeTextAt(std::size_t index);
    std::size_t textCount() const { return texts.size(); }
    CText* textAt(std::size_t index);

    // A font file that cannot be opened still gives an (empty) font, which is listed.
    CFont* loadFont(const std::string& path);
    CFont* addFont(CFont* font);
    CFont* getFont(std::size_t index) const;
    std::size_t fontCount() const { return fonts.size(); }

    void loadPalette(const std::string& path);
    ImagePalette* getPalette(const std::string& path);
    std::size_t paletteCount() const { return palettes.size(); }
    ImagePalette* paletteAt(std::size_t index) const;

    // A path holding ".tvf" anywhere is a raw indexed image, any other a FreeImage image.
    void loadTexture(const std::string& path);
    CBitmap* getTexture(const std::string& path);
    unsigned textureCount() const { return textures.getLoadCount(); }
    CBitmap* textureAt(std::size_t index) const;

    IndexedList<CEntity> entities;
    std::vector<CParticle*> particles;
    std::vector<ImagePalette*> palettes;
    IndexedList<CText> texts;
    std::vector<CFont*> fonts;
    CTextureList textures;
    ModelCache models;

private:
    CWorld() = default;
    ~CWorld();
    CWorld(const CWorld&) = delete;
    CWorld& operator=(const CWorld&) = delete;
};
