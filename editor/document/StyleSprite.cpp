#include "editor/document/StyleSprite.h"

#include <locale>
#include <sstream>

#include "editor/framework/CSprite.h"
#include "editor/framework/CWorld.h"
#include "editor/framework/DataPath.h"
#include "editor/framework/xml/Xml.h"

const char* const kDefaultBlockImage = "images/aset.png";

namespace {

// The raw text after "key:" up to the next ";"; false when the key is absent.
bool rawStyleValue(const std::string& key, const std::string& style, std::string& value)
{
    std::size_t at = style.find(key + ":");
    if (at == std::string::npos)
        return false;
    at += key.size() + 1;
    std::size_t end = style.find(';', at);
    value = style.substr(at, end == std::string::npos ? std::string::npos : end - at);
    return true;
}

bool hasAny(const std::string& text, std::initializer_list<const char*> kinds)
{
    for (const char* kind : kinds)
        if (text.find(kind) != std::string::npos)
            return true;
    return false;
}

}  // namespace

int effectiveSnap(int snap) { return snap > 0 ? snap : 50; }

std::string styleText(const std::string& key, const std::string& style)
{
    std::string value;
    if (!rawStyleValue(key, style, value))
        return "";
    xml::normalizeWhitespace(value, 1);
    return value;
}

float styleNumber(const std::string& key, const std::string& style, float fallback)
{
    std::string value;
    if (!rawStyleValue(key, style, value))
        return fallback;
    std::istringstream in(value);
    in.imbue(std::locale::classic());
    float number = 0.0f;
    return in >> number ? number : fallback;
}

CSprite* createStyledSprite(const std::string& style)
{
    std::string image = styleText("image", style);
    if (image.empty())
        image = kDefaultBlockImage;
    if (!hasAny(image, {".png", ".bmp", ".tga", ".jpg"}))
        return nullptr;

    const float alpha = styleNumber("alpha", style, 1.0f);
    const float red = styleNumber("red", style, 1.0f);
    const float green = styleNumber("green", style, 1.0f);
    const float blue = styleNumber("blue", style, 1.0f);
    const float scale = styleNumber("scale", style, 1.0f);

    CSprite* sprite = new CSprite(CWorld::instance()->getTexture(dataPath(image)));
    sprite->color = CColor{red, green, blue, alpha};
    sprite->setTransparent(alpha < 1.0f);
    sprite->setColored(red < 1.0f || green < 1.0f || blue < 1.0f);
    sprite->setRotation(styleNumber("rotation", style, 0.0f) + styleNumber("rotX", style, 0.0f),
                        styleNumber("rotY", style, 0.0f), styleNumber("rotZ", style, 0.0f));
    sprite->setScale(scale, scale, scale);
    return sprite;
}
