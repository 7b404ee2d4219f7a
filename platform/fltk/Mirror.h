// The FLTK widget that shows one core window, and how it is kept up to date.
#pragma once

#include "platform/win32/win32.h"

#include <string>

class Fl_Widget;
class Fl_Window;

namespace win32fltk {

class Mirror {
public:
    Mirror(HWND hwnd, Fl_Widget* widget) : hwnd_(hwnd), widget_(widget) {}
    virtual ~Mirror();
    Mirror(const Mirror&) = delete;
    Mirror& operator=(const Mirror&) = delete;

    HWND hwnd() const { return hwnd_; }
    Fl_Widget* widget() const { return widget_; }
    virtual bool isTopLevel() const { return false; }
    virtual bool isGl() const { return false; }
    // Controls lie beside their window's area in the FLTK window, not inside it: redrawing the area
    // alone would paint over them.
    virtual bool coversControls() const { return false; }

    // Bounds, visibility, then the kind's own content (text, items, checks ...).
    void refresh();

    // The mirror for a new core window: a top-level window, a built-in control or a plain area.
    static Mirror* create(HWND hwnd);
    // Replaces a plain area by an OpenGL window in the same place.
    static Mirror* createGl(HWND hwnd);

protected:
    virtual void refreshContent() {}

private:
    HWND hwnd_;
    Fl_Widget* widget_;
};

// Where the core window lies inside the FLTK window of its top-level window.
struct Placement {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
};
Placement placementOf(HWND hwnd);
// Height of the menu bar of a top-level window (0 without a menu).
int menuBarHeight(HWND topLevel);
// Client coordinates of the pointer for a mirror widget.
POINT clientPoint(HWND hwnd, Fl_Widget* widget);
// The top-level FLTK window that shows a top-level core window, or null.
Fl_Window* topWindowFor(HWND topLevel);
// Turns FLTK mouse events on a widget into the core's mouse input; true when the event was one.
bool postMouse(HWND hwnd, Fl_Widget* widget, int event);
// The virtual key of the current FLTK key event, 0 when it has none.
int virtualKey();
// Called when the user (or the window manager) moves or sizes a top-level window; FLTK geometry.
extern void (*userMovedWindow)(HWND topLevel, int x, int y, int w, int h);

}  // namespace win32fltk
