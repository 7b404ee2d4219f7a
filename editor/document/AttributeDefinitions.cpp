/*
 * Reads the editor's XML definitions file into the brush catalogue and the level's header items.
 * readAttributeDefinitions turns each "block" element into a BrushSet, each of its "attr" children
 * into a BrushAttribute through readAttribute, and each "levelinfo" element into a LevelInfoItem,
 * collecting along the way every choice style that names an image. loadAttributeDefinitions runs
 * that read against the engine state's catalogue and a copy of the document's header items. It
 * then hands the longer list back to the document and asks the world for each collected texture.
 */
#include "editor/document/AttributeDefinitions.h"

#include <climits>

#include "editor/framework/CEngineState.h"
#include "editor/framework/CWorld.h"
#include "editor/framework/DataPath.h"
#include "editor/framework/xml/Xml.h"

namespace {

// A decimal integer at the start of the text (after blanks); 0 when none. Saturates at the
// 32-bit range instead of overflowing.
std::int32_t leadingInteger(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    bool negative = false;
    // A sign counts only directly before the digits; a sign with no digits after it reads as 0.
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        negative = text[i++] == '-';
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        // Once past INT_MAX the value is held at INT_MAX + 1, so further digits cannot overflow
        // long long and a minus sign can still reach INT_MIN: "-9999999999" gives INT_MIN, while
        // "9999999999" gives INT_MAX after the clamp below.
        if (value > INT_MAX)
            value = static_cast<long long>(INT_MAX) + 1;
    }
    if (negative)
        value = -value;
    if (value > INT_MAX)
        value = INT_MAX;
    return static_cast<std::int32_t>(value);
}

// "snapX" and "snapY" are read from the attribute's raw text, entities not decoded.
std::int32_t snapSize(const xml::Node& block, const std::string& name) {
    std::int32_t snap = leadingInteger(block.getAttribute(name, "").value);
    // A missing attribute, or one that does not start with a number, reads as 0, and 0 falls back
    // to a grid of 50.
    return snap == 0 ? 50 : snap;
}

BrushAttribute readAttribute(const xml::Node& attr, std::vector<std::string>& styleImages) {
    BrushAttribute attribute;
    attribute.name = attr.getAttributeValue("name", "");
    attribute.help = attr.getAttributeValue("help", "");
    attribute.defaultText = attr.getAttributeValue("default", "");
    std::string type = attr.getAttributeValue("type", "");
    // Any other type, including none at all, makes a list of choices.
    attribute.kind = type == "text"         ? BrushAttribute::Number
                     : type == "stringtext" ? BrushAttribute::FreeText
                                            : BrushAttribute::Choice;
    // Only whether "print" is present counts, not its value.
    attribute.print = attr.hasAttribute("print", "");

    xml::NodeList values = attr.getChildren("value", "");
    for (std::size_t i = 0; i < values.size(); ++i) {
        const xml::Node& value = values.at(i);
        std::string style = value.getAttributeValue("style", "");
        std::string image = styleImagePath(style);
        if (!image.empty())
            styleImages.push_back(image);
        // A choice flagged "default" becomes current as it is added, so when several are flagged
        // the last one wins.
        attribute.addChoice(value.getAttributeValue("name", ""), style, value.getAttributeValue("icon", ""),
                            value.hasAttribute("default", ""));
    }
    return attribute;
}

}  // namespace

std::string styleImagePath(const std::string& style) {
    std::size_t at = style.find("image:");
    if (at == std::string::npos)
        return "";
    // Skips the six characters of "image:"; the image runs to the next ';' or to the end, so
    // "fill:red;image:a.png;x" gives "a.png".
    at += 6;
    std::size_t end = style.find(';', at);
    std::string image = style.substr(at, end == std::string::npos ? std::string::npos : end - at);
    xml::normalizeWhitespace(image, 1);
    return image;
}

void readAttributeDefinitions(const std::string& path, BrushSetList& brushSets,
                              std::vector<LevelInfoItem>& levelInfo, std::vector<std::string>& styleImages) {
    // Cleared before the load, so a file that fails to load still leaves the catalogue empty.
    brushSets.clear();
    xml::Document document;
    document.load(path);
    const xml::Node& root = document.getRoot();
    if (root.getName() != "editor")
        return;

    xml::NodeList blocks = root.getChildren("block", "");
    for (std::size_t b = 0; b < blocks.size(); ++b) {
        const xml::Node& block = blocks.at(b);
        BrushSet set;
        set.name = block.getAttributeValue("name", "");
        set.help = block.getAttributeValue("help", "");
        set.snapX = snapSize(block, "snapX");
        set.snapY = snapSize(block, "snapY");
        set.fullDisplay = block.getAttributeValue("display", "") == "full";
        xml::NodeList attrs = block.getChildren("attr", "");
        for (std::size_t a = 0; a < attrs.size(); ++a)
            set.addAttribute(readAttribute(attrs.at(a), styleImages));
        brushSets.add(set);
    }

    xml::NodeList items = root.getChildren("levelinfo", "");
    for (std::size_t i = 0; i < items.size(); ++i) {
        const xml::Node& item = items.at(i);
        LevelInfoItem info;
        info.name = item.getAttributeValue("name", "");
        info.defaultValue = item.getAttributeValue("default", "");
        // A header item starts out holding its default value.
        info.value = info.defaultValue;
        std::string type = item.getAttributeValue("type", "");
        info.kind = type == "numeric"     ? LevelInfoItem::Numeric
                    : type == "multiline" ? LevelInfoItem::Multiline
                                          : LevelInfoItem::Plain;
        levelInfo.push_back(info);
    }
}

void loadAttributeDefinitions(CEngineState& state, const std::string& path) {
    std::vector<std::string> images;
    // The read appends to a copy of the document's current items, and defineHeader then takes the
    // whole list.
    std::vector<LevelInfoItem> header = state.document.header();
    readAttributeDefinitions(path, state.brushSets, header, images);
    state.document.defineHeader(std::move(header));
    // One request goes out per collected path, repeats included, so the textures are asked for
    // before any brush first draws one.
    for (const std::string& image : images)
        CWorld::instance()->getTexture(dataPath(image));
}
