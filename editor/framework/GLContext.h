// Whether OpenGL may be called right now. Without a current context (no display, or before the
// level view made its context) the framework skips its GL calls and keeps every other effect, so
// images, palettes and the lists behave the same with or without a display.
#pragma once

bool glContextCurrent();

// While a frame is drawn its context stays current: the answer is taken once for the frame, as
// asking the GL library costs a system call and every sprite and text asks.
class GLFrameScope {
public:
    explicit GLFrameScope(bool current);
    ~GLFrameScope();
    GLFrameScope(const GLFrameScope&) = delete;
    GLFrameScope& operator=(const GLFrameScope&) = delete;

private:
    bool outer;
    int outerDepth;
};
