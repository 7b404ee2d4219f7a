// Whether OpenGL may be called right now. Without a current context (no display, or before the
// level view made its context) the framework skips its GL calls and keeps every other effect, so
// images, palettes and the lists behave the same with or without a display.
#pragma once

bool glContextCurrent();
