#include "game/gui/GuiSystem.h"

#include "common/PlayerFiles.h"
#include "game/gui/GuiLog.h"
#include "game/scene/SceneContext.h"

#include <CEGUI/CEGUI.h>
#include <CEGUI/RendererModules/Ogre/Renderer.h>
#include <OgreRenderWindow.h>
#include <OgreRoot.h>
#include <OgreViewport.h>

namespace {
const char* const CursorImage = "TaharezLook/MouseArrow";
}

GuiSystem* GuiSystem::instance() {
    static GuiSystem* gui = new GuiSystem();
    return gui;
}

GuiSystem::GuiSystem() : scene(SceneContext::instance()) {}

void GuiSystem::init() {
    if (renderer || system)
        return;
    // CEGUI would open its log in the working folder, which an install does not let the player
    // write; a logger made beforehand is left alone by CEGUI. It lives for the whole run, so the
    // log holds every time the cursor was started. A log that cannot be kept does not stop the
    // game (the menu says so).
    if (!CEGUI::Logger::getSingletonPtr())
        (new GuiLog(PlayerFiles::ceguiLog()))->setLoggingLevel(CEGUI::Informative);
    renderer = &CEGUI::OgreRenderer::bootstrapSystem(*scene->getRenderWindow());
    system = CEGUI::System::getSingletonPtr();
    // The scheme (ours, with CEGUI's imageset) is found in the game's own resource folders; the
    // imageset and its picture come from CEGUI's data.
    CEGUI::SchemeManager::getSingleton().createFromFile("TaharezLookSkin.scheme", "");

    const int width = scene->getViewport()->getActualWidth();
    const int height = scene->getViewport()->getActualHeight();
    mouseX = static_cast<float>(width / 2);
    mouseY = static_cast<float>(height / 2);

    CEGUI::MouseCursor& cursor = system->getDefaultGUIContext().getMouseCursor();
    cursor.setDefaultImage(CursorImage);
    cursor.setImage(CursorImage);
    // The drawn arrow starts where the screens' hit-tests start.
    cursor.setPosition(CEGUI::Vector2f(mouseX, mouseY));
    // A listener added during a frame hears from the next frame on: decide for this one now.
    renderer->setRenderingEnabled(scene->getRenderWindow()->isActive());
    Ogre::Root::getSingleton().addFrameListener(this);
}

bool GuiSystem::frameStarted(const Ogre::FrameEvent&) {
    if (renderer)
        renderer->setRenderingEnabled(scene->getRenderWindow()->isActive());
    return true;
}

void GuiSystem::shutdown() {
    if (system || renderer) {
        Ogre::Root::getSingleton().removeFrameListener(this);
        CEGUI::OgreRenderer::destroySystem();
    }
    system = nullptr;
    renderer = nullptr;
}

void GuiSystem::followViewportSize() {
    if (system && renderer) {
        const Ogre::Viewport* viewport = scene->getViewport();
        system->notifyDisplaySizeChanged(CEGUI::Sizef(static_cast<float>(viewport->getActualWidth()),
                                                      static_cast<float>(viewport->getActualHeight())));
    }
    injectMouseMove(0, 0);
}

void GuiSystem::injectMouseMove(float dx, float dy) {
    if (system && renderer)
        system->getDefaultGUIContext().injectMouseMove(dx, dy);
    mouseX += dx;
    mouseY += dy;
    const float width = static_cast<float>(scene->getViewport()->getActualWidth());
    const float height = static_cast<float>(scene->getViewport()->getActualHeight());
    if (mouseX < 0)
        mouseX = 0;
    else if (mouseX > width)
        mouseX = width;
    if (mouseY < 0)
        mouseY = 0;
    else if (mouseY > height)
        mouseY = height;
}
