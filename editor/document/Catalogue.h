// Block-type catalogue: the brush sets (block types) read from attrs.xml, their attributes and
// the choices of those attributes. Plain values, copied deeply.
//
// Index accessors clamp an index at or past the end to the last element. On an empty container
// they hand out a blank stand-in element instead of reading out of range.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// One choice of a choice-list attribute.
struct AttributeChoice {
    std::string name;
    std::string style;  // "key:value;key:value" pairs, e.g. "image:images/aset.png;alpha:1"
    std::string icon;   // kept exactly as written in attrs.xml
    bool isDefault = false;
};

// One attribute of a block type.
class BrushAttribute {
public:
    enum Kind : std::uint8_t { Choice = 0, Number = 1, FreeText = 2 };

    std::vector<AttributeChoice> choices;
    std::uint32_t current = 0;
    std::string name;
    std::string help;
    std::uint8_t kind = Choice;
    std::string defaultText;
    bool print = false;

    std::uint32_t choiceCount() const;
    AttributeChoice& choiceAt(std::uint32_t i);
    const AttributeChoice& choiceAt(std::uint32_t i) const;
    std::uint32_t currentIndex() const { return current; }
    AttributeChoice& currentChoice();
    const AttributeChoice& currentChoice() const;
    void setCurrentChoice(std::uint32_t i);
    void addChoice(const std::string& name, const std::string& style, const std::string& icon,
                   bool isDefault);
    void addChoice(const AttributeChoice& choice);
};

// One block type. Its index in the catalogue is the block-type number of level files.
class BrushSet {
public:
    std::vector<BrushAttribute> attributes;
    std::string name;
    std::string help;
    std::int32_t snapX = 50;
    std::int32_t snapY = 50;
    bool fullDisplay = false;

    std::uint32_t attributeCount() const;
    BrushAttribute& attributeAt(std::uint32_t i);
    const BrushAttribute& attributeAt(std::uint32_t i) const;
    void setChoice(std::uint32_t attribute, std::uint32_t choice);
    // The styles of the current choices of every choice-list attribute, each followed by ";".
    std::string styleString() const;
    std::vector<std::uint32_t> printedAttributes() const;
    std::vector<AttributeChoice> currentChoices() const;
    void addAttribute(const BrushAttribute& attribute);
};

// A snap size of 0 or less would divide by zero: it counts as the default cell of 50.
int effectiveSnap(int snap);

// The catalogue of block types.
class BrushSetList {
public:
    std::vector<BrushSet> sets;
    std::uint32_t current = 0;

    std::uint32_t currentIndex() const { return current; }
    BrushSet& currentSet();
    std::uint32_t count() const;
    void setCurrent(std::uint32_t i);
    BrushSet& at(std::uint32_t i);
    const BrushSet& at(std::uint32_t i) const;
    void clear();
    void add(const BrushSet& set);
};
