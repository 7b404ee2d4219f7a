#include "editor/framework/GLContext.h"

#include <GL/glx.h>

bool glContextCurrent() {
    return glXGetCurrentContext() != nullptr;
}
