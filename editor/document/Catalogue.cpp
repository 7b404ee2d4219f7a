#include "editor/document/Catalogue.h"

namespace {

// The element a clamped accessor hands out when its container is empty: a fresh blank value
// every time, so nothing a caller writes into it survives.
template <typename T>
T& blankStandIn() {
    // There is one static object per type, reset on every call; a reference kept from an earlier
    // call sees it blanked again.
    static T blank;
    blank = T();
    return blank;
}

template <typename T>
T& clampedAt(std::vector<T>& v, std::uint32_t i) {
    if (v.empty())
        return blankStandIn<T>();
    // With three elements, for example, index 7 gives the third.
    return i < v.size() ? v[i] : v.back();
}

template <typename T>
const T& clampedAt(const std::vector<T>& v, std::uint32_t i) {
    // The const overload reuses the mutable one; the only element it can hand out that is not in
    // the vector is the static blank.
    return clampedAt(const_cast<std::vector<T>&>(v), i);
}

}  // namespace

// ---- BrushAttribute ----

std::uint32_t BrushAttribute::choiceCount() const {
    return static_cast<std::uint32_t>(choices.size());
}

AttributeChoice& BrushAttribute::choiceAt(std::uint32_t i) {
    return clampedAt(choices, i);
}
const AttributeChoice& BrushAttribute::choiceAt(std::uint32_t i) const {
    return clampedAt(choices, i);
}
AttributeChoice& BrushAttribute::currentChoice() {
    return clampedAt(choices, current);
}
const AttributeChoice& BrushAttribute::currentChoice() const {
    return clampedAt(choices, current);
}

void BrushAttribute::setCurrentChoice(std::uint32_t i) {
    // An index past the choices is ignored, and the current choice stays as it was.
    if (i < choiceCount())
        current = i;
}

void BrushAttribute::addChoice(const std::string& name, const std::string& style, const std::string& icon,
                               bool isDefault) {
    addChoice(AttributeChoice{name, style, icon, isDefault});
}

void BrushAttribute::addChoice(const AttributeChoice& choice) {
    choices.push_back(choice);
    // The newest choice flagged as default becomes current.
    if (choice.isDefault)
        current = choiceCount() - 1;
}

// ---- BrushSet ----

std::uint32_t BrushSet::attributeCount() const {
    return static_cast<std::uint32_t>(attributes.size());
}

BrushAttribute& BrushSet::attributeAt(std::uint32_t i) {
    return clampedAt(attributes, i);
}
const BrushAttribute& BrushSet::attributeAt(std::uint32_t i) const {
    return clampedAt(attributes, i);
}

void BrushSet::setChoice(std::uint32_t attribute, std::uint32_t choice) {
    if (attribute < attributeCount() && choice < attributes[attribute].choiceCount())
        attributes[attribute].current = choice;
}

std::string BrushSet::styleString() const {
    std::string style;
    for (const BrushAttribute& a : attributes) {
        if (a.kind != BrushAttribute::Choice)
            continue;
        // Each choice attribute adds its current style followed by ';', so styles "a" and "b" give
        // "a;b;". An attribute with no choices adds ";" alone.
        style += a.currentChoice().style;
        style += ";";
    }
    return style;
}

std::vector<std::uint32_t> BrushSet::printedAttributes() const {
    std::vector<std::uint32_t> printed;
    for (std::uint32_t i = 0; i < attributeCount(); ++i)
        if (attributes[i].print)
            printed.push_back(i);
    return printed;
}

std::vector<AttributeChoice> BrushSet::currentChoices() const {
    std::vector<AttributeChoice> chosen;
    for (const BrushAttribute& a : attributes)
        if (a.kind == BrushAttribute::Choice)
            chosen.push_back(a.currentChoice());
    return chosen;
}

void BrushSet::addAttribute(const BrushAttribute& attribute) {
    attributes.push_back(attribute);
}

// ---- BrushSetList ----

BrushSet& BrushSetList::currentSet() {
    return clampedAt(sets, current);
}

std::uint32_t BrushSetList::count() const {
    return static_cast<std::uint32_t>(sets.size());
}

// Clamps rather than ignoring, unlike setCurrentChoice: with four sets, index 9 selects the
// fourth.
void BrushSetList::setCurrent(std::uint32_t i) {
    // An empty catalogue keeps index 0 rather than wrapping to count - 1.
    if (sets.empty())
        current = 0;
    else
        current = i < count() ? i : count() - 1;
}

BrushSet& BrushSetList::at(std::uint32_t i) {
    return clampedAt(sets, i);
}
const BrushSet& BrushSetList::at(std::uint32_t i) const {
    return clampedAt(sets, i);
}

void BrushSetList::clear() {
    sets.clear();
}

void BrushSetList::add(const BrushSet& set) {
    sets.push_back(set);
}

int effectiveSnap(int snap) {
    // Any zero or negative snap falls back to 50, the same grid snapSize gives for a 0 read from
    // the file.
    return snap > 0 ? snap : 50;
}
