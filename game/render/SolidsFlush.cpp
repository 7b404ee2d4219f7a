/*
 * Calls glFlush once per frame, at the first transparent pass drawn; comparing frame numbers makes
 * every later see-through draw of that frame return early.
 */
#include "game/render/SolidsFlush.h"

#include <OgrePass.h>
#include <OgreRoot.h>

#include <GL/gl.h>

void SolidsFlush::notifyRenderSingleObject(Ogre::Renderable*, const Ogre::Pass* pass,
                                           const Ogre::AutoParamDataSource*, const Ogre::LightList*, bool) {
    if (!enabled || !pass->isTransparent())
        return;
    const unsigned long frame = Ogre::Root::getSingleton().getNextFrameNumber();
    if (frame == flushedFrame)
        return;
    flushedFrame = frame;
    ++flushCount;
    glFlush();
}
