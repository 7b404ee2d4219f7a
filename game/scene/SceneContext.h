#pragma once

#include "game/render/RenderSettings.h"
#include "game/render/SceneSpeedUps.h"

namespace Ogre {
class Root;
class SceneManager;
class Camera;
class RenderWindow;
class Viewport;
}  // namespace Ogre

// The single holder of the Ogre objects every part of the game draws with: root, scene manager, the
// one camera "PlayerCam", the render window and its viewport, and the scene's speed-ups. Filled once
// by setup() right after the configuration dialog; the level empties its scene between levels with
// destroyScene(). Ogre owns all of these objects. Created on first use, never deleted.
class SceneContext {
public:
    static SceneContext* instance();

    // Stores root and window, then builds scene manager, camera, viewport and the overlay fonts. The
    // speed-ups take `settings` (RendererChoice::settingsFor picks them for the renderer in use).
    void setup(Ogre::Root* root, Ogre::RenderWindow* window, const RenderSettings& settings);

    Ogre::Root* getRoot() const { return root; }
    Ogre::SceneManager* getSceneManager() const { return sceneManager; }
    Ogre::Camera* getCamera() const { return camera; }
    Ogre::RenderWindow* getRenderWindow() const { return renderWindow; }
    Ogre::Viewport* getViewport() const { return viewport; }
    SceneSpeedUps& getSpeedUps() { return speedUps; }

    // Removes every static batch, entity (a tile's or another), light, scene node and particle
    // system; camera, viewport and sky stay.
    virtual void destroyScene();

    // The steps of setup(), in order.
    virtual void chooseSceneManager();
    virtual void createCamera();
    virtual void createViewports();
    virtual void loadResources();

protected:
    SceneContext() = default;
    virtual ~SceneContext() = default;

private:
    Ogre::Root* root = nullptr;
    Ogre::SceneManager* sceneManager = nullptr;
    Ogre::Camera* camera = nullptr;
    Ogre::RenderWindow* renderWindow = nullptr;
    Ogre::Viewport* viewport = nullptr;
    SceneSpeedUps speedUps;
};
