#include "editor/framework/CWorld.h"

#include "editor/framework/CBitmap.h"
#include "editor/framework/CEntity.h"
#include "editor/framework/CFont.h"
#include "editor/framework/CParticle.h"
#include "editor/framework/CText.h"
#include "editor/framework/ImagePalette.h"

namespace {

CWorld* g_world = nullptr;

}  // namespace

CWorld* CWorld::instance() {
    if (!g_world)
        g_world = new CWorld();
    return g_world;
}

void CWorld::deleteInstance() {
    // The pointer stays set while the world dies, so destructors that reach for the world find
    // this one and not a fresh one.
    delete g_world;
    g_world = nullptr;
}

CWorld::~CWorld() {
    entities.clear();
    particles.clear();
    palettes.clear();
    texts.clear();
    fonts.clear();
    textures.clear();
    clearModelCache(models);
}

CFont* CWorld::loadFont(const std::string& path) {
    return fonts.add(new CFont(path));
}

ImagePalette* CWorld::getPalette(const std::string& path) {
    for (std::size_t i = 0; i < palettes.size(); ++i)
        if (palettes.at(i)->path == path)
            return palettes.at(i);
    return palettes.add(new ImagePalette(path));
}

void CWorld::loadTexture(const std::string& path) {
    if (path.find(".tvf") != std::string::npos)
        textures.loadTVFImage(path);
    else
        textures.loadBitmap(path);
}

CBitmap* CWorld::getTexture(const std::string& path) {
    // Thousands of sprites ask for a handful of images: one look-up for an image already loaded.
    if (CBitmap* loaded = textures.find(path))
        return loaded;
    loadTexture(path);
    return textures.find(path);
}

CBitmap* CWorld::textureAt(std::size_t index) const {
    return index < textures.getLoadCount() ? textures.at(index) : nullptr;
}
