#include "game/screens/ScreenOverlays.h"

#include "game/hud/LayoutConfig.h"
#include "game/scene/SceneContext.h"
#include "game/sound/SoundManager.h"

#include <OgreViewport.h>
#include <Overlay/OgreOverlay.h>
#include <Overlay/OgreOverlayContainer.h>
#include <Overlay/OgreOverlayManager.h>
#include <Overlay/OgreTextAreaOverlayElement.h>

namespace ScreenOverlays {

const Ogre::ColourValue ButtonText(1.0f, 0.94f, 0.78f);
const Ogre::ColourValue TitleText(1.0f, 0.83f, 0.35f);

namespace {
Ogre::OverlayManager& manager() {
    return Ogre::OverlayManager::getSingleton();
}
}  // namespace

FrameOrigin centredFrame(int width, int height) {
    Ogre::Viewport* viewport = SceneContext::instance()->getViewport();
    return {(viewport->getActualWidth() - width) / 2, (viewport->getActualHeight() - height) / 2};
}

Ogre::OverlayContainer* panel(const std::string& name, const std::string& material, int x, int y,
                              int width, int height) {
    auto* element = static_cast<Ogre::OverlayContainer*>(manager().createOverlayElement("Panel", name));
    element->setMetricsMode(Ogre::GMM_PIXELS);
    element->setPosition(x, y);
    element->setDimensions(width, height);
    if (!material.empty())
        element->setMaterialName(material);
    return element;
}

Ogre::OverlayContainer* screenPanel(const std::string& name, const std::string& material) {
    auto* element = static_cast<Ogre::OverlayContainer*>(manager().createOverlayElement("Panel", name));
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
    area->setCaption(caption);
    return area;
}

Ogre::Overlay* overlay(const std::string& name, int zOrder) {
    Ogre::Overlay* result = manager().create(name);
    if (zOrder >= 0)
        result->setZOrder(static_cast<Ogre::ushort>(zOrder));
    return result;
}

void destroyElement(const std::string& name) {
    if (manager().hasOverlayElement(name))
        manager().destroyOverlayElement(name);
}

void destroyOverlay(const std::string& name) {
    if (manager().getByName(name))
        manager().destroy(name);
}

void playSound(const std::string& name) {
    SoundManager::instance()->playSoundAt(name, 1.0f, 0, 0, 0);
}

void prepareMenuSounds() {
    SoundManager* sound = SoundManager::instance();
    sound->setListenerPosition(0, 0, 0);
    sound->setListenerOrientation(0, 0, 0);
    for (const char* folder : {"menu/xylophone/fxm_", "menu/monks/flip_"})
        for (int i = 1; i <= 5; ++i)
            sound->loadSound(folder + std::to_string(i) + ".wav", false);
}

std::string Lettering::nextName() {
    names.push_back(prefix + "Lettering" + std::to_string(++counter));
    return names.back();
}

void Lettering::button(Ogre::OverlayContainer* parent, const LayoutRect& rect, int width, int height,
                       const std::string& label, float charHeight) {
    Ogre::OverlayContainer* face = panel(nextName(), "MenuButtonFace", rect.left, rect.top, width, height);
    parent->addChild(face);
    Ogre::TextAreaOverlayElement* area =
        text(nextName(), width / 2, static_cast<int>((height - charHeight) / 2), width, height,
             charHeight, label, ButtonText);
    area->setAlignment(Ogre::TextAreaOverlayElement::Center);
    face->addChild(area);
}

void Lettering::caption(Ogre::OverlayContainer* parent, int x, int y, const std::string& label,
                        float charHeight, const Ogre::ColourValue& colour, bool centred) {
    Ogre::TextAreaOverlayElement* area = text(nextName(), x, y, 800, 600, charHeight, label, colour);
    if (centred)
        area->setAlignment(Ogre::TextAreaOverlayElement::Center);
    parent->addChild(area);
}

void Lettering::destroy() {
    // Children first: a face goes after its caption.
    for (auto it = names.rbegin(); it != names.rend(); ++it)
        destroyElement(*it);
    names.clear();
}

}  // namespace ScreenOverlays
