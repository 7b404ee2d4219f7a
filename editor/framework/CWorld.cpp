#include "editor/framework/CWorld.h"

#include "editor/framework/CBitmap.h"
#include "editor/framework/CEntity.h"
#include "editor/framework/CFont.h"
#include "editor/framework/CParticle.h"
#include "editor/framework/CText.h"
#include "editor/framework/ImagePalette.h"

namespace {

CWorld* g_world = nullptr;

template <class T>
T* itemAt(const std::vector<T*>& list, std::size_t index) {
    return index < list.size() ? list[index] : nullptr;
}

// Takes the item out of the list first, then deletes it: its destructor may change the list.
template <class T>
void eraseAndDelete(std::vector<T*>& list, std::size_t index) {
    if (index >= list.size())
        return;
    T* item = list[index];
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(index));
    delete item;
}

// From the last entry to the first, each item leaving the list before it is deleted, so a
// destructor that removes other items never meets a freed one.
template <class T>
void deleteAll(std::vector<T*>& list) {
    while (!list.empty()) {
        T* item = list.back();
        list.pop_back();
        delete item;
    }
}

template <class T>
void deleteAll(IndexedList<T>& list) {
    while (T* item = list.takeLast())
        delete item;
}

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
    deleteAll(entities);
    deleteAll(particles);
    deleteAll(palettes);
    deleteAll(texts);
    deleteAll(fonts);
    textures.clear();
    clearModelCache(models);
}

CEntity* CWorld::addEntity(CEntity* entity) {
    entities.add(entity);
    return entity;
}

// The entry leaves the list before the destructor runs (see the header).
void CWorld::removeEntity(CEntity* entity) {
    delete entities.take(entity);
}

void CWorld::removeEntityAt(std::size_t index) {
    delete entities.takeAt(index);
}

CEntity* CWorld::entityAt(std::size_t index) {
    return entities.at(index);
}

bool CWorld::containsEntity(const CEntity* entity) const {
    return entities.contains(entity);
}

CParticle* CWorld::addParticle(CParticle* particle) {
    particles.push_back(particle);
    return particle;
}

void CWorld::removeParticleAt(std::size_t index) {
    eraseAndDelete(particles, index);
}

CParticle* CWorld::particleAt(std::size_t index) const {
    return itemAt(particles, index);
}

CText* CWorld::addText(CText* text) {
    texts.add(text);
    return text;
}

void CWorld::removeText(CText* text) {
    delete texts.take(text);
}

void CWorld::removeTextAt(std::size_t index) {
    delete texts.takeAt(index);
}

CText* CWorld::textAt(std::size_t index) {
    return texts.at(index);
}

CFont* CWorld::loadFont(const std::string& path) {
    return addFont(new CFont(path));
}

CFont* CWorld::addFont(CFont* font) {
    fonts.push_back(font);
    return font;
}

CFont* CWorld::getFont(std::size_t index) const {
    return itemAt(fonts, index);
}

void CWorld::loadPalette(const std::string& path) {
    for (std::size_t i = palettes.size(); i-- > 0;)
        if (palettes[i]->path == path)
            return;
    palettes.push_back(new ImagePalette(path));
}

ImagePalette* CWorld::getPalette(const std::string& path) {
    for (ImagePalette* palette : palettes)
        if (palette->path == path)
            return palette;
    loadPalette(path);
    return palettes.back();
}

ImagePalette* CWorld::paletteAt(std::size_t index) const {
    return itemAt(palettes, index);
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
