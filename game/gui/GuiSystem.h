#pragma once

#include <OgreFrameListener.h>

namespace CEGUI {
class OgreRenderer;
class System;
}  // namespace CEGUI
class SceneContext;

// The mouse cursor of the menu, options, pause and score screens, drawn by CEGUI on the render
// window. CEGUI runs only while one of those screens is shown; the play screen has no cursor.
// The screens hit-test their buttons against the position kept here, which follows the relative
// mouse motion and stays inside the viewport. Created on first use, never deleted.
class GuiSystem : public Ogre::FrameListener {
public:
    static GuiSystem* instance();

    // Starts CEGUI with the arrow cursor at the viewport's centre; nothing when it already runs.
    void init();
    // Stops CEGUI; the kept position stays.
    void shutdown();
    bool isRunning() const { return renderer || system; }

    float getMouseX() const { return mouseX; }
    float getMouseY() const { return mouseY; }
    // Relative motion in pixels: moves CEGUI's cursor (when running) and the kept position, which
    // is held between 0 and the viewport's width and height.
    void injectMouseMove(float dx, float dy);
    // After the window changed size: CEGUI draws for the new size and the kept position is held
    // inside the new viewport.
    void followViewportSize();

    // CEGUI draws only in frames that draw the render window: a window not yet mapped, or
    // minimised, has no viewport for CEGUI to begin its frame on.
    bool frameStarted(const Ogre::FrameEvent& evt) override;

private:
    GuiSystem();

    SceneContext* scene;
    CEGUI::OgreRenderer* renderer = nullptr;
    CEGUI::System* system = nullptr;
    float mouseX = 0;
    float mouseY = 0;
};
