#include "tests/support/OgreTestHarness.h"

#include "game/app/ResourceLocations.h"
#include "game/render/RendererChoice.h"
#include "game/scene/SceneContext.h"

#include <Ogre.h>
#include <OgreWindowEventUtilities.h>
#include <Overlay/OgreOverlaySystem.h>

#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

// Under AddressSanitizer: Ogre's image codec (Codec_STBI) hands Ogre pixels it allocated with malloc,
// and Ogre frees them with delete[], a mismatch inside the system's libraries that would stop every
// game suite at its first texture. Our own code keeps the check through the editor's suites; the
// rest of ASan's checks stay on here. (ASAN_OPTIONS still overrides.)
extern "C" const char* __asan_default_options() {
    return "alloc_dealloc_mismatch=0";
}

namespace korvtest {

std::string OgreTestHarness::scratchDir() {
    const std::string dir = std::string(KORV_BINARY_DIR) + "/tests/logs";
    mkdir(dir.c_str(), 0755);
    return dir;
}

void writePreparedOgreConfig(const std::string& path, int width, int height) {
    std::ofstream out(path.c_str());
    out << "Render System=OpenGL Rendering Subsystem\n\n"
        << "[OpenGL Rendering Subsystem]\n"
        << "Display Frequency=N/A\n"
        << "FSAA=0\n"
        << "Fixed Pipeline Enabled=Yes\n"
        << "Full Screen=No\n"
        << "RTT Preferred Mode=FBO\n"
        << "VSync=No\n"
        << "Video Mode=" << width << " x " << height << "\n"
        << "sRGB Gamma Conversion=No\n";
}

OgreTestHarness& OgreTestHarness::instance() {
    static OgreTestHarness* harness = new OgreTestHarness();
    return *harness;
}

OgreTestHarness::OgreTestHarness() {
    const std::string base = scratchDir() + "/ogre-" + std::to_string(getpid());
    logManager = new Ogre::LogManager();
    logManager->createLog(base + ".log", true, false, false);

    writePreparedOgreConfig(base + ".cfg");
    ogreRoot = new Ogre::Root("plugins.cfg", base + ".cfg", base + ".log");
    overlaySystem = new Ogre::OverlaySystem();
    addResourceLocations("resources.cfg");
    if (!ogreRoot->restoreConfig())
        throw std::string("The prepared Ogre configuration " + base + ".cfg was not accepted.");
    renderWindow = ogreRoot->initialise(true, "Korvanth test");
    OgreBites::WindowEventUtilities::_addRenderWindow(renderWindow);
    Ogre::ResourceGroupManager::getSingleton().initialiseAllResourceGroups();
    SceneContext::instance()->setup(ogreRoot, renderWindow,
                                    RendererChoice::settingsFor(ogreRoot->getRenderSystem()));
    buildOneBatchAFrame();
    unlink((base + ".cfg").c_str());
}

void OgreTestHarness::renderFrames(int n, float secondsEach) {
    for (int i = 0; i < n; ++i) {
        OgreBites::WindowEventUtilities::messagePump();
        // Suites run side by side on one X server, and a window another one covers reads as hidden
        // and would not be drawn; a test's frames must be drawn all the same.
        renderWindow->setVisible(true);
        renderWindow->setActive(true);
        ogreRoot->renderOneFrame(secondsEach);
    }
}

void buildOneBatchAFrame() {
    SceneSpeedUps& speedUps = SceneContext::instance()->getSpeedUps();
    RenderSettings settings = speedUps.getSettings();
    settings.batchBuildMsPerFrame = 0;
    speedUps.configure(settings);
}

Ogre::FrameEvent frameEvent(float timeSinceLastFrame) {
    Ogre::FrameEvent evt;
    evt.timeSinceLastEvent = timeSinceLastFrame;
    evt.timeSinceLastFrame = timeSinceLastFrame;
    return evt;
}

}  // namespace korvtest
