/*
 * Creates Ogre overlay panels and text areas placed in pixels, and records by element name the
 * ones laid out in a centred frame, together with their frame's size, so that a resize can shift
 * them by however far their frame's origin moved. Captions are fitted by TextFit using line widths
 * taken from the font's glyph aspect ratios. Those widths are in units of character height, so
 * multiplying by a character height gives pixels. Lettering hands out numbered names from its
 * prefix and keeps them in creation order, so destroy can remove children before the parents they
 * were added to. Menu sounds go through the shared SoundManager at the origin.
 */
#include "game/screens/ScreenOverlays.h"

#include "game/core/TextFit.h"
#include "common/Utf8.h"
#include "game/hud/LayoutConfig.h"
#include "game/scene/SceneContext.h"
#include "game/sound/SoundManager.h"

#include <OgreViewport.h>
#include <Overlay/OgreFont.h>
#include <Overlay/OgreFontManager.h>
#include <Overlay/OgreOverlay.h>
#include <Overlay/OgreOverlayContainer.h>
#include <Overlay/OgreOverlayManager.h>
#include <Overlay/OgrePanelOverlayElement.h>
#include <Overlay/OgreTextAreaOverlayElement.h>

#include <algorithm>
#include <map>

namespace ScreenOverlays {

const Ogre::ColourValue ButtonText(1.0f, 0.94f, 0.78f);
const Ogre::ColourValue TitleText(1.0f, 0.83f, 0.35f);
const int ButtonMargin = 6;

namespace {
Ogre::OverlayManager& manager() {
    return Ogre::OverlayManager::getSingleton();
}
}  // namespace

namespace {
// Integer division truncates the halves. For example, an 801-wide viewport with a 400-wide frame
// gives left (801 - 400) / 2 = 200. A frame larger than the viewport gets a negative origin.
FrameOrigin frameIn(int viewportWidth, int viewportHeight, int width, int height) {
    return {(viewportWidth - width) / 2, (viewportHeight - height) / 2, width, height};
}

// The elements kept centred, by name (a name made again replaces its entry), with their frame's size.
std::map<std::string, std::pair<int, int>>& centredElements() {
    // Built on first use. Entries are removed only by placeFramesAgain, once their element no
    // longer exists.
    static std::map<std::string, std::pair<int, int>> elements;
    return elements;
}
}  // namespace

FrameOrigin centredFrame(int width, int height) {
    Ogre::Viewport* viewport = SceneContext::instance()->getViewport();
    return frameIn(viewport->getActualWidth(), viewport->getActualHeight(), width, height);
}

void keepCentred(Ogre::OverlayElement* element, const FrameOrigin& frame) {
    // Only the frame's size is stored, not the element pointer. A destroyed element therefore
    // leaves a name behind, which placeFramesAgain later finds missing and drops.
    centredElements()[element->getName()] = std::make_pair(frame.width, frame.height);
}

void placeFramesAgain(int oldWidth, int oldHeight) {
    Ogre::Viewport* viewport = SceneContext::instance()->getViewport();
    std::map<std::string, std::pair<int, int>>& elements = centredElements();
    // The iterator returned by erase keeps the loop valid while entries whose element is gone are
    // dropped.
    for (auto it = elements.begin(); it != elements.end();) {
        if (!manager().hasOverlayElement(it->first)) {
            it = elements.erase(it);
            continue;
        }
        // The element is moved by the difference between the two origins rather than placed anew.
        // For a 400-wide frame, growing the viewport from 800 to 1024 wide moves the origin from
        // 200 to 312, so every element of that frame shifts 112 pixels right.
        const FrameOrigin before = frameIn(oldWidth, oldHeight, it->second.first, it->second.second);
        const FrameOrigin after = frameIn(viewport->getActualWidth(), viewport->getActualHeight(),
                                          it->second.first, it->second.second);
        Ogre::OverlayElement* element = manager().getOverlayElement(it->first);
        // The position is read back from the element, so a move made since creation is kept and
        // only the frame's shift is added.
        element->setPosition(element->getLeft() + (after.left - before.left),
                             element->getTop() + (after.top - before.top));
        ++it;
    }
}

Ogre::OverlayContainer* panel(const std::string& name, const std::string& material, int x, int y, int width,
                              int height) {
    // The cast relies on Ogre's "Panel" type creating an overlay container.
    auto* element = static_cast<Ogre::OverlayContainer*>(manager().createOverlayElement("Panel", name));
    element->setMetricsMode(Ogre::GMM_PIXELS);
    element->setPosition(x, y);
    element->setDimensions(width, height);
    if (!material.empty())
        element->setMaterialName(material);
    return element;
}

Ogre::OverlayContainer* panel(const std::string& name, const std::string& material, const FrameOrigin& frame,
                              int x, int y, int width, int height) {
    // Frame-relative coordinates become absolute pixels before the element is registered, so
    // placeFramesAgain only ever adds shifts to them.
    Ogre::OverlayContainer* element = panel(name, material, frame.left + x, frame.top + y, width, height);
    keepCentred(element, frame);
    return element;
}

Ogre::TextAreaOverlayElement* text(const std::string& name, const FrameOrigin& frame, int x, int y, int width,
                                   int height, float charHeight, const std::string& caption,
                                   const Ogre::ColourValue& colour) {
    Ogre::TextAreaOverlayElement* area =
        text(name, frame.left + x, frame.top + y, width, height, charHeight, caption, colour);
    keepCentred(area, frame);
    return area;
}

Ogre::OverlayContainer* screenPanel(const std::string& name, const std::string& material) {
    auto* element = static_cast<Ogre::OverlayContainer*>(manager().createOverlayElement("Panel", name));
    // With relative metrics, 1 by 1 is the whole viewport. The panel covers the screen at any
    // window size without being registered for placeFramesAgain.
    element->setMetricsMode(Ogre::GMM_RELATIVE);
    element->setPosition(0, 0);
    element->setDimensions(1, 1);
    element->setMaterialName(material);
    return element;
}

Ogre::TextAreaOverlayElement* text(const std::string& name, int x, int y, int width, int height,
                                   float charHeight, const std::string& caption,
                                   const Ogre::ColourValue& colour) {
    auto* area = static_cast<Ogre::TextAreaOverlayElement*>(manager().createOverlayElement("TextArea", name));
    area->setMetricsMode(Ogre::GMM_PIXELS);
    area->setPosition(x, y);
    area->setDimensions(width, height);
    area->setFontName("KorvanthFont");
    area->setCharHeight(charHeight);
    area->setColour(colour);
    // The caption is repaired as UTF-8 before Ogre gets it, just as fitCaption does with the text
    // it fits.
    area->setCaption(Utf8::repaired(caption));
    return area;
}

namespace {
Ogre::Font& gameFont() {
    Ogre::FontPtr font = Ogre::FontManager::getSingleton().getByName("KorvanthFont");
    // Loading the font first makes its glyph aspect ratios available to the measurements below.
    font->load();
    return *font;
}

// Ogre draws a blank as wide as the digit zero unless told otherwise; every other character (a
// UTF-8 sequence) as wide as its glyph.
float unitWidth(const Ogre::Font& font, const std::string& line) {
    // Widths are in units of character height: a glyph ratio of 0.5 at height 20 draws 10 pixels
    // wide. A blank counts as the zero digit, matching the space width that fitCaption sets on the
    // area.
    const float space = font.getGlyphAspectRatio('0');
    float width = 0;
    for (const char32_t c : Utf8::decode(line))
        width += c == ' ' ? space : font.getGlyphAspectRatio(c);
    return width;
}
}  // namespace

void fitCaption(Ogre::TextAreaOverlayElement* area, const std::string& caption, float width, float height,
                float charHeight) {
    const Ogre::Font& font = gameFont();
    // Passing the larger of height and charHeight lets a one-line caption keep its full character
    // height in a lower box. The closure measures with the same glyph ratios Ogre draws with, so
    // the wrapping and shrinking match what is shown.
    const TextFit::Fitted fitted =
        TextFit::fit(Utf8::repaired(caption), width, std::max(height, charHeight), charHeight, MinCharHeight,
                     [&](const std::string& line) { return unitWidth(font, line); });
    area->setCharHeight(fitted.charHeight);
    // Blanks are set as wide as the zero digit at the fitted height, so Ogre draws them as
    // unitWidth counted them and the line is no wider than TextFit measured.
    area->setSpaceWidth(font.getGlyphAspectRatio('0') * fitted.charHeight);
    area->setCaption(fitted.text);
}

TextBox captionBox(const Ogre::TextAreaOverlayElement* area) {
    const Ogre::Font& font = gameFont();
    // The caption is measured as the area holds it, which after fitCaption is the fitted, wrapped
    // text.
    const TextFit::Extent extent =
        TextFit::measure(area->getCaption(), [&](const std::string& line) { return unitWidth(font, line); });
    const float height = area->getCharHeight();
    // Unit width times character height gives pixels. For example, 6.5 units at height 20 is 130
    // pixels, so a centred area spans -65 to 65.
    const float width = extent.unitWidth * height;
    const float left = area->getAlignment() == Ogre::TextAreaOverlayElement::Center ? -width / 2 : 0;
    return {left, 0, left + width, extent.lines * height};
}

Ogre::Overlay* overlay(const std::string& name, int zOrder) {
    Ogre::Overlay* result = manager().create(name);
    // Any negative z-order leaves Ogre's default, not only -1.
    if (zOrder >= 0)
        result->setZOrder(static_cast<Ogre::ushort>(zOrder));
    return result;
}

void destroyElement(const std::string& name) {
    // Checking by name first makes destroying an already removed element do nothing.
    if (manager().hasOverlayElement(name))
        manager().destroyOverlayElement(name);
}

void destroyOverlay(const std::string& name) {
    if (manager().getByName(name))
        manager().destroy(name);
}

void playSound(const std::string& name) {
    // The sound is placed in world coordinates at the origin, where prepareMenuSounds also puts
    // the listener.
    SoundManager::instance()->playSoundAt(name, 1.0f, 0, 0, 0);
}

void prepareMenuSounds() {
    SoundManager* sound = SoundManager::instance();
    sound->setListenerPosition(0, 0, 0);
    sound->setListenerOrientation(0, 0, 0);
    // Loads five numbered files from each of the two prefixes. loadSound skips names already
    // loaded, so a second call reads nothing again.
    for (const char* folder : {"menu/xylophone/fxm_", "menu/monks/flip_"})
        for (int i = 1; i <= 5; ++i)
            sound->loadSound(folder + std::to_string(i) + ".wav", false);
}

std::string Lettering::nextName() {
    // The counter never resets, not even in destroy, so names from this prefix stay distinct after
    // a screen rebuilds its lettering.
    names.push_back(prefix + "Lettering" + std::to_string(++counter));
    return names.back();
}

void Lettering::button(Ogre::OverlayContainer* parent, const LayoutRect& rect, int width, int height,
                       const std::string& label, float charHeight) {
    // The face sits at the rectangle's top-left relative to its parent. The caption becomes a
    // child of the face, so its coordinates are relative to the face.
    Ogre::OverlayContainer* face = panel(nextName(), "MenuButtonFace", rect.left, rect.top, width, height);
    parent->addChild(face);
    Ogre::TextAreaOverlayElement* area =
        text(nextName(), width / 2, 0, width, height, charHeight, "", ButtonText);
    area->setAlignment(Ogre::TextAreaOverlayElement::Center);
    // A label longer than its face shrinks; a margin keeps it off the face's rim.
    fitCaption(area, label, width - 2 * ButtonMargin, height, charHeight);
    // Centres vertically by the fitted character height. For example, a 40-pixel face with a
    // caption shrunk to 20 puts the text 10 pixels from the top.
    area->setTop(static_cast<int>((height - area->getCharHeight()) / 2));
    face->addChild(area);
}

void Lettering::caption(Ogre::OverlayContainer* parent, int x, int y, const std::string& label,
                        float charHeight, const Ogre::ColourValue& colour, bool centred) {
    Ogre::TextAreaOverlayElement* area = text(nextName(), x, y, 800, 600, charHeight, label, colour);
    if (centred)
        area->setAlignment(Ogre::TextAreaOverlayElement::Center);
    parent->addChild(area);
}

void Lettering::picture(Ogre::OverlayContainer* parent, int x, int y, int width, int height,
                        const std::string& material, float u1, float v1, float u2, float v2) {
    auto* part = static_cast<Ogre::PanelOverlayElement*>(panel(nextName(), material, x, y, width, height));
    // UV values pick the part of the material's texture drawn in the panel; 0 to 1 on both axes is
    // the whole picture.
    part->setUV(u1, v1, u2, v2);
    parent->addChild(part);
}

void Lettering::destroy() {
    // Children first: a face goes after its caption.
    for (auto it = names.rbegin(); it != names.rend(); ++it)
        destroyElement(*it);
    // Cleared so that a later destroy, including the destructor's, finds nothing left to remove.
    names.clear();
}

}  // namespace ScreenOverlays
