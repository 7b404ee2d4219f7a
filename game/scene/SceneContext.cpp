#include "game/scene/SceneContext.h"

#include <Ogre.h>
#include <Overlay/OgreFont.h>
#include <Overlay/OgreFontManager.h>
#include <Overlay/OgreOverlaySystem.h>

SceneContext* SceneContext::instance() {
    static SceneContext* context = new SceneContext();
    return context;
}

void SceneContext::setup(Ogre::Root* ogreRoot, Ogre::RenderWindow* window, const RenderSettings& settings) {
    root = ogreRoot;
    renderWindow = window;
    chooseSceneManager();
    speedUps.setup(root, sceneManager, settings);
    createCamera();
    createViewports();
    speedUps.setCamera(camera);
    Ogre::TextureManager::getSingleton().setDefaultNumMipmaps(5);
    loadResources();
}

void SceneContext::chooseSceneManager() {
    sceneManager =
        root->createSceneManager(Ogre::DefaultSceneManagerFactory::FACTORY_TYPE_NAME, "ExampleSMInstance");
    // The generic scene manager. Overlays draw through the overlay system, which must listen to the scene's render queue.
    if (Ogre::OverlaySystem* overlays = Ogre::OverlaySystem::getSingletonPtr())
        sceneManager->addRenderQueueListener(overlays);
}

void SceneContext::createCamera() {
    camera = sceneManager->createCamera("PlayerCam");
    camera->setNearClipDistance(5);
}

void SceneContext::createViewports() {
    viewport = renderWindow->addViewport(camera, 0, 0.0f, 0.0f, 1.0f, 1.0f);
    viewport->setBackgroundColour(Ogre::ColourValue(0, 0, 0, 1));
    camera->setAspectRatio(Ogre::Real(viewport->getActualWidth()) / Ogre::Real(viewport->getActualHeight()));
    // The picture keeps its proportions when the window changes size.
    camera->setAutoAspectRatio(true);
}

void SceneContext::loadResources() {
    Ogre::ResourceGroupManager::getSingleton().initialiseAllResourceGroups();

    struct FontFile {
        const char* name;
        const char* source;
        // Empty: Ogre's own range.
        const char* codePoints;
    };
    // "KorvanthFont" is the overlay font: Basic Latin, Latin-1 Supplement and Latin Extended-A
    // (level names typed in most European languages), dashes, typographic quotes, the ellipsis and
    // the euro sign. "MyFont" is made the same way and kept for the data; no text of the game is
    // drawn in it, so it keeps Ogre's own range: the wider one would quadruple its glyph texture
    // (1024 x 1024 instead of 512 x 512), two megabytes held for the whole run.
    const FontFile fonts[] = {{"MyFont", "solo5.ttf", ""},
                              {"KorvanthFont", "bluehigh.ttf", "33-126 160-383 8211-8230 8364"}};
    Ogre::FontManager& manager = Ogre::FontManager::getSingleton();
    for (const FontFile& face : fonts) {
        Ogre::FontPtr font = manager.create(face.name, "General");
        font->setParameter("type", "truetype");
        font->setParameter("source", face.source);
        font->setParameter("size", "26");
        font->setParameter("resolution", "96");
        if (*face.codePoints)
            font->setParameter("code_points", face.codePoints);
        font->load();
    }
}

void SceneContext::destroyScene() {
    // The level's static batches (the sky draws through objects of its own, not in this list).
    sceneManager->destroyAllManualObjects();
    sceneManager->destroyAllEntities();
    sceneManager->destroyAllMovableObjectsByType(TileEntity::TypeName);
    sceneManager->destroyAllLights();
    sceneManager->getRootSceneNode()->removeAndDestroyAllChildren();
    sceneManager->destroyAllParticleSystems();
}
