#include "tests/game_app/FixedStepApp.h"

#include <OgreRenderSystem.h>
#include <OgreRoot.h>

void FixedStepApp::runFrames() {
    korvtest::buildOneBatchAFrame();
    Ogre::Root* root = getRoot();
    // As Ogre's own loop starts, but each frame is given its time.
    root->getRenderSystem()->_initRenderTargets();
    root->clearEventTimes();
    while (root->renderOneFrame(frameStep)) {
    }
}
