#include "editor/document/StyleSprite.h"

#include <locale>
#include <sstream>
#include <unordered_map>

#include "editor/framework/CSprite.h"
#include "editor/framework/CWorld.h"
#include "editor/framework/DataPath.h"
#include "editor/framework/xml/Xml.h"

const char* const kDefaultBlockImage = "images/aset.png";

namespace {

// The raw text after "key:" up to the next ";"; false when the key is absent.
bool rawStyleValue(const std::string& key, const std::string& style, std::string& value) {
    std::size_t at = style.find(key + ":");
    if (at == std::string::npos)
        return false;
    at += key.size() + 1;
    std::size_t end = style.find(';', at);
    value = style.substr(at, end == std::string::npos ? std::string::npos : end - at);
    return true;
}

bool hasAny(const std::string& text, std::initializer_list<const char*> kinds) {
    for (const char* kind : kinds)
        if (text.find(kind) != std::string::npos)
            return true;
    return false;
}

}  // namespace

std::string styleText(const std::string& key, const std::string& style) {
    std::string value;
    if (!rawStyleValue(key, style, value))
        return "";
    xml::normalizeWhitespace(value, 1);
    return value;
}

float styleNumber(const std::string& key, const std::string& style, float fallback) {
    std::string value;
    if (!rawStyleValue(key, style, value))
        return fallback;
    std::istringstream in(value);
    in.imbue(std::locale::classic());
    float number = 0.0f;
    return in >> number ? number : fallback;
}

namespace {

// What a style string says about a sprite, read once per distinct style: a level repeats a
// handful of styles over thousands of blocks.
struct SpriteStyle {
    bool drawn = false;  // the image is of an accepted kind
    std::string imagePath;
    float alpha = 1, red = 1, green = 1, blue = 1, scale = 1;
    float rotation[3] = {0, 0, 0};
};

SpriteStyle readSpriteStyle(const std::string& style) {
    SpriteStyle s;
    std::string image = styleText("image", style);
    if (image.empty())
        image = kDefaultBlockImage;
    if (!hasAny(image, {".png", ".bmp", ".tga", ".jpg"}))
        return s;
    s.drawn = true;
    s.imagePath = dataPath(image);
    s.alpha = styleNumber("alpha", style, 1.0f);
    s.red = styleNumber("red", style, 1.0f);
    s.green = styleNumber("green", style, 1.0f);
    s.blue = styleNumber("blue", style, 1.0f);
    s.scale = styleNumber("scale", style, 1.0f);
    s.rotation[0] = styleNumber("rotation", style, 0.0f) + styleNumber("rotX", style, 0.0f);
    s.rotation[1] = styleNumber("rotY", style, 0.0f);
    s.rotation[2] = styleNumber("rotZ", style, 0.0f);
    return s;
}

// What the style says about a sprite, read once per distinct style. Styles come from the block
// catalogue, so the cache stays as small as that.
const SpriteStyle& spriteStyle(const std::string& style) {
    static std::unordered_map<std::string, SpriteStyle> known;
    auto found = known.find(style);
    if (found == known.end())
        found = known.emplace(style, readSpriteStyle(style)).first;
    return found->second;
}

void applyLook(CSprite& sprite, const SpriteStyle& s) {
    sprite.color = CColor{s.red, s.green, s.blue, s.alpha};
    sprite.setTransparent(s.alpha < 1.0f);
    sprite.setColored(s.red < 1.0f || s.green < 1.0f || s.blue < 1.0f);
    sprite.setRotation(s.rotation[0], s.rotation[1], s.rotation[2]);
    sprite.setScale(s.scale, s.scale, s.scale);
}

}  // namespace

CSprite* createStyledSprite(const std::string& style) {
    const SpriteStyle& s = spriteStyle(style);
    if (!s.drawn)
        return nullptr;
    CSprite* sprite = new CSprite(CWorld::instance()->getTexture(s.imagePath));
    applyLook(*sprite, s);
    return sprite;
}

bool restyleSprite(CSprite& sprite, const std::string& style) {
    const SpriteStyle& s = spriteStyle(style);
    if (!s.drawn)
        return false;
    sprite.setImage(CWorld::instance()->getTexture(s.imagePath));
    applyLook(sprite, s);
    return true;
}
