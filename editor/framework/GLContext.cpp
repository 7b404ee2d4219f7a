/*
 * Outside any open frame the GL library is asked each time; inside one, the answer the innermost
 * frame was given stands.
 */
#include "editor/framework/GLContext.h"

#include <GL/glx.h>

namespace {
thread_local int framesOpen = 0;
thread_local bool currentInFrame = false;
}  // namespace

bool glContextCurrent() {
    if (framesOpen > 0)
        return currentInFrame;
    return glXGetCurrentContext() != nullptr;
}

// Each scope keeps the enclosing answer and depth, so closing an inner frame brings back the outer
// one's answer.
GLFrameScope::GLFrameScope(bool current) : outer(currentInFrame), outerDepth(framesOpen) {
    currentInFrame = current;
    ++framesOpen;
}

GLFrameScope::~GLFrameScope() {
    currentInFrame = outer;
    framesOpen = outerDepth;
}
