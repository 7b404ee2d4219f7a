// Mirrors of the core's windows and controls as FLTK widgets. Every widget only shows the core's
// state and posts the user's actions back into the core.
#include "platform/fltk/Mirror.h"
#include "platform/win32/AsciiCase.h"

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Choice.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Gl_Window.H>
#include <FL/Fl_Menu_Bar.H>
#include <FL/Fl_Multiline_Input.H>
#include <FL/Fl_RGB_Image.H>
#include <FL/Fl_Scrollbar.H>
#include <FL/Fl_Tooltip.H>
#include <FL/fl_draw.H>
#include <FL/x.H>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>
#include <memory>
#include <vector>

namespace win32fltk {

void (*userMovedWindow)(HWND, int, int, int, int) = nullptr;

namespace {

// Set while a mirror takes the core's geometry, so that only other changes count as the user's.
bool g_refreshing = false;

// The smallest width and height a user can size a top-level window to.
constexpr int kMinTopSize = 120;

std::string textOf(HWND hwnd) {
    const int n = GetWindowTextLengthA(hwnd);
    std::string s(static_cast<size_t>(n) + 1, '\0');
    GetWindowTextA(hwnd, &s[0], n + 1);
    s.resize(static_cast<size_t>(n));
    return s;
}

DWORD styleOf(HWND hwnd) {
    return static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE));
}
DWORD exStyleOf(HWND hwnd) {
    return static_cast<DWORD>(GetWindowLongA(hwnd, GWL_EXSTYLE));
}

Fl_Boxtype frameOf(HWND hwnd) {
    const DWORD ex = exStyleOf(hwnd);
    if (ex & WS_EX_CLIENTEDGE)
        return FL_DOWN_BOX;
    if (ex & WS_EX_STATICEDGE)
        return FL_THIN_DOWN_BOX;
    if (styleOf(hwnd) & WS_BORDER)
        return FL_BORDER_BOX;
    return FL_FLAT_BOX;
}

// The size of the label font that fits the text into the width: the program lays its buttons and
// labels out for a narrower font than FLTK's, so a long label is drawn smaller rather than cut off.
int fittedLabelSize(const std::string& text, int width) {
    constexpr int kLargest = 12, kSmallest = 8;
    for (int size = kLargest; size > kSmallest; --size) {
        fl_font(FL_HELVETICA, size);
        if (fl_width(text.c_str()) <= width)
            return size;
    }
    return kSmallest;
}

// The size of the label font, from 11 down, whose lines wrapped at the width fit the height.
int wrappedLabelSize(const char* text, int width, int height) {
    constexpr int kLargest = 11, kSmallest = 8;
    for (int size = kLargest; size > kSmallest; --size) {
        fl_font(FL_HELVETICA, size);
        int w = width, h = 0;
        fl_measure(text, w, h, 0);
        if (w <= width && h <= height)
            return size;
    }
    return kSmallest;
}

std::string className(HWND hwnd) {
    char name[64] = "";
    GetClassNameA(hwnd, name, sizeof name);
    return AsciiCase::lower(name);
}

// ---- Widgets -----------------------------------------------------------------------------------------

// A top-level window: the menu bar at the top, then the client area.
class TopWindow : public Fl_Double_Window {
public:
    TopWindow(HWND hwnd) : Fl_Double_Window(1, 1), hwnd_(hwnd) {
        end();
        callback(
            [](Fl_Widget*, void* data) {
                // Only the close box comes here (keys never reach FLTK's own window handling).
                win32::clickCloseBox(static_cast<HWND>(data));
            },
            hwnd);
    }
    int handle(int event) override {
        if (Fl_Double_Window::handle(event))
            return 1;
        return postMouse(hwnd_, this, event) ? 1 : 0;
    }
    void resize(int x, int y, int w, int h) override {
        const bool changed = x != this->x() || y != this->y() || w != this->w() || h != this->h();
        // No child is resizable: FLTK leaves the controls where they are, the core places them anew.
        Fl_Double_Window::resize(x, y, w, h);
        // The menu bar spans the window.
        for (int i = 0; i < children(); ++i)
            if (auto* bar = dynamic_cast<Fl_Menu_Bar*>(child(i)))
                bar->resize(0, 0, w, bar->h());
        if (changed && !g_refreshing && shown() && userMovedWindow)
            userMovedWindow(hwnd_, x, y, w, h);
    }
    void show() override {
        const bool first = !shown();
        Fl_Double_Window::show();
        // An owned window stays above its owner (Level Properties over the main window).
        Fl_Window* owner = topWindowFor(GetParent(hwnd_));
        if (first && owner && owner->shown()) {
            XSetTransientForHint(fl_display, fl_xid(this), fl_xid(owner));
            XFlush(fl_display);
        }
    }

private:
    HWND hwnd_;
};

// The client area of a kit window (panels): mouse input goes to the core.
class PlainArea : public Fl_Box {
public:
    PlainArea(HWND hwnd) : Fl_Box(0, 0, 1, 1), hwnd_(hwnd) {}
    int handle(int event) override { return postMouse(hwnd_, this, event) ? 1 : Fl_Box::handle(event); }

private:
    HWND hwnd_;
};

// An OpenGL window. The program draws through its WM_PAINT; FLTK's own redraws only ask for one.
class GlArea : public Fl_Gl_Window {
public:
    GlArea(HWND hwnd) : Fl_Gl_Window(0, 0, 1, 1), hwnd_(hwnd) {
        mode(FL_RGB | FL_DOUBLE | FL_DEPTH);
        end();
    }
    void draw() override { InvalidateRect(hwnd_, nullptr, FALSE); }
    int handle(int event) override {
        // The desktop's clipboard, asked for by a paste into the window.
        if (event == FL_PASTE) {
            win32::clipboardArrived(hwnd_,
                                    std::string(Fl::event_text(), static_cast<size_t>(Fl::event_length())));
            return 1;
        }
        return postMouse(hwnd_, this, event) ? 1 : Fl_Gl_Window::handle(event);
    }

private:
    HWND hwnd_;
};

// ---- Scroll arrows of a tab row or toolbar whose items do not fit -------------------------------------

bool scrollerOf(HWND hwnd, RECT& r) {
    return SendMessageA(hwnd, win32::UM_GET_SCROLLER, 0, reinterpret_cast<LPARAM>(&r)) != 0;
}

// The boxes of the back and forward arrows of the scroller, in window coordinates: its two halves
// side by side (a tab row's), or an upright bar's end squares, the trough between them.
void scrollerHalves(const Fl_Widget* w, const RECT& r, bool vertical, int back[4], int forward[4]) {
    const int x = w->x() + r.left, y = w->y() + r.top, width = r.right - r.left, height = r.bottom - r.top;
    if (vertical) {
        const int side = std::min(width, height / 2);
        const int b[4] = {x, y, width, side}, f[4] = {x, y + height - side, width, side};
        std::copy(b, b + 4, back);
        std::copy(f, f + 4, forward);
    } else {
        const int half = width / 2;
        const int b[4] = {x, y, half, height}, f[4] = {x + half, y, width - half, height};
        std::copy(b, b + 4, back);
        std::copy(f, f + 4, forward);
    }
}

void drawScroller(const Fl_Widget* w, HWND hwnd, bool vertical) {
    RECT r{};
    if (!scrollerOf(hwnd, r))
        return;
    if (vertical)
        fl_draw_box(FL_DOWN_BOX, w->x() + r.left, w->y() + r.top, r.right - r.left, r.bottom - r.top,
                    fl_darker(FL_BACKGROUND_COLOR));
    int back[4], forward[4];
    scrollerHalves(w, r, vertical, back, forward);
    for (const int* half : {back, forward}) {
        fl_draw_box(FL_UP_BOX, half[0], half[1], half[2], half[3], FL_BACKGROUND_COLOR);
        fl_color(FL_FOREGROUND_COLOR);
        const char* arrow = half == back ? (vertical ? "@8>" : "@4>") : (vertical ? "@2>" : "@6>");
        const int side = std::min(half[2], half[3]) - 6;
        fl_draw_symbol(arrow, half[0] + (half[2] - side) / 2, half[1] + (half[3] - side) / 2, side, side,
                       FL_FOREGROUND_COLOR);
    }
}

// Where the items end: the scroller takes the right edge when it is shown.
int itemsRight(const Fl_Widget* w, HWND hwnd) {
    RECT r{};
    return scrollerOf(hwnd, r) ? w->x() + r.left : w->x() + w->w();
}

class TabRow : public Fl_Widget {
public:
    TabRow(HWND hwnd) : Fl_Widget(0, 0, 1, 1), hwnd_(hwnd) {}
    void draw() override {
        fl_push_clip(x(), y(), w(), h());
        fl_color(FL_BACKGROUND_COLOR);
        fl_rectf(x(), y(), w(), h());
        const int count = static_cast<int>(SendMessageA(hwnd_, TCM_GETITEMCOUNT, 0, 0));
        const int selected = static_cast<int>(SendMessageA(hwnd_, TCM_GETCURSEL, 0, 0));
        fl_font(FL_HELVETICA, 12);
        fl_push_clip(x(), y(), itemsRight(this, hwnd_) - x(), h());
        for (int i = 0; i < count; ++i) {
            RECT r{};
            SendMessageA(hwnd_, TCM_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&r));
            const int left = x() + r.left, tw = r.right - r.left;
            fl_draw_box(i == selected ? FL_UP_BOX : FL_THIN_UP_BOX, left, y() + (i == selected ? 0 : 2), tw,
                        22, i == selected ? FL_WHITE : FL_BACKGROUND_COLOR);
            fl_color(FL_FOREGROUND_COLOR);
            fl_draw(tab(i).c_str(), left, y(), tw, 22, FL_ALIGN_CENTER | FL_ALIGN_CLIP, nullptr, 0);
        }
        fl_pop_clip();
        drawScroller(this, hwnd_, false);
        fl_draw_box(FL_THIN_UP_BOX, x(), y() + 22, w(), h() - 22, FL_BACKGROUND_COLOR);
        fl_pop_clip();
    }
    // The tab row finds the tab or arrow pressed when it takes the press, after everything before
    // it: arrows clicked just before have moved the tabs by then, however late the clicks are read.
    int handle(int event) override {
        if (event == FL_PUSH || event == FL_RELEASE) {
            postMouse(hwnd_, this, event);
            return 1;
        }
        return event == FL_ENTER ? 1 : 0;
    }

private:
    std::string tab(int i) const {
        char text[256] = "";
        TCITEMA item{};
        item.mask = TCIF_TEXT;
        item.pszText = text;
        item.cchTextMax = sizeof text;
        SendMessageA(hwnd_, TCM_GETITEMA, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
        return text;
    }
    HWND hwnd_;
};

class ToolRow : public Fl_Widget {
public:
    ToolRow(HWND hwnd) : Fl_Widget(0, 0, 1, 1), hwnd_(hwnd) {}
    void draw() override {
        fl_push_clip(x(), y(), w(), h());
        fl_color(FL_BACKGROUND_COLOR);
        fl_rectf(x(), y(), w(), h());
        const auto list = reinterpret_cast<HIMAGELIST>(SendMessageA(hwnd_, TB_GETIMAGELIST, 0, 0));
        const bool listStyle = (styleOf(hwnd_) & TBSTYLE_LIST) != 0;
        const int count = static_cast<int>(SendMessageA(hwnd_, TB_BUTTONCOUNT, 0, 0));
        fl_font(FL_HELVETICA, 11);
        fl_push_clip(x(), y(), itemsRight(this, hwnd_) - x(), h());
        for (int i = 0; i < count; ++i) {
            TBBUTTON b{};
            RECT r{};
            SendMessageA(hwnd_, TB_GETBUTTON, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&b));
            SendMessageA(hwnd_, TB_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&r));
            const int bx = x() + r.left, by = y() + r.top, bw = r.right - r.left, bh = r.bottom - r.top;
            const bool checked = (b.fsState & TBSTATE_CHECKED) != 0;
            fl_draw_box(checked ? FL_DOWN_BOX : FL_THIN_UP_BOX, bx, by, bw, bh,
                        checked ? fl_lighter(FL_BACKGROUND_COLOR) : FL_BACKGROUND_COLOR);
            Fl_RGB_Image* image = imageFor(list, b.iBitmap);
            if (image) {
                const bool textBelow = b.iString && !listStyle;
                const int ix = listStyle ? bx + 3 : bx + (bw - image->w()) / 2;
                const int iy = textBelow ? by + 3 : by + (bh - image->h()) / 2;
                image->draw(ix, iy);
            }
            if (b.iString) {
                const char* label = reinterpret_cast<const char*>(b.iString);
                fl_color(FL_FOREGROUND_COLOR);
                if (listStyle) {
                    fl_draw(label, bx, by, bw, bh - 2, FL_ALIGN_RIGHT | FL_ALIGN_INSIDE);
                } else {
                    // Under the picture, wrapped within the button (which the toolbar made taller
                    // for a long label), drawn smaller where it would not fit.
                    const int top = by + (image ? 3 + image->h() : 0), height = by + bh - 2 - top;
                    fl_font(FL_HELVETICA, wrappedLabelSize(label, bw - 4, height));
                    fl_draw(label, bx + 2, top, bw - 4, height,
                            FL_ALIGN_CENTER | FL_ALIGN_WRAP | FL_ALIGN_CLIP);
                    fl_font(FL_HELVETICA, 11);
                }
            }
        }
        fl_pop_clip();
        drawScroller(this, hwnd_, true);
        fl_pop_clip();
    }
    int handle(int event) override {
        const int index = buttonAt(Fl::event_x() - x(), Fl::event_y() - y());
        TBBUTTON b{};
        if (index >= 0)
            SendMessageA(hwnd_, TB_GETBUTTON, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&b));
        switch (event) {
            case FL_LEAVE:
                // The tip goes with the pointer (a pending one is not shown at all).
                Fl_Tooltip::enter_area(this, 0, 0, 0, 0, nullptr);
                return 1;
            case FL_ENTER:
            case FL_MOVE:
                if (index < 0)
                    Fl_Tooltip::enter_area(this, 0, 0, 0, 0, nullptr);
                if (index >= 0) {
                    // The tooltip asks the toolbar for its text, as the native one does.
                    tip_.clear();
                    SendMessageA(hwnd_, win32::UM_TOOLBAR_TIP, static_cast<WPARAM>(b.idCommand),
                                 reinterpret_cast<LPARAM>(&tip_));
                    RECT r{};
                    SendMessageA(hwnd_, TB_GETITEMRECT, static_cast<WPARAM>(index),
                                 reinterpret_cast<LPARAM>(&r));
                    Fl_Tooltip::enter_area(this, r.left, r.top, r.right - r.left, r.bottom - r.top,
                                           tip_.empty() ? nullptr : tip_.c_str());
                }
                return 1;
            // The toolbar finds the button or arrow pressed when it takes the press and the release,
            // after the arrows clicked before them have moved the rows.
            case FL_PUSH:
            case FL_RELEASE: postMouse(hwnd_, this, event); return 1;
            case FL_MOUSEWHEEL:
                // FLTK offers a wheel nobody under the pointer took to every widget: only a turn over
                // the buttons scrolls them.
                if (!Fl::event_inside(this))
                    return 0;
                if (Fl::event_dy())
                    PostMessageA(hwnd_, win32::UM_SCROLL_ITEMS, static_cast<WPARAM>(Fl::event_dy()), 0);
                return 1;
            default: return 0;
        }
    }

private:
    int buttonAt(int px, int py) const {
        const int count = static_cast<int>(SendMessageA(hwnd_, TB_BUTTONCOUNT, 0, 0));
        for (int i = 0; i < count; ++i) {
            RECT r{};
            SendMessageA(hwnd_, TB_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&r));
            if (px >= r.left && px < r.right && py >= r.top && py < r.bottom)
                return i;
        }
        return -1;
    }
    Fl_RGB_Image* imageFor(HIMAGELIST list, int index) {
        const auto key = std::make_pair(list, index);
        auto it = images_.find(key);
        if (it != images_.end())
            return it->second.get();
        int w = 0, h = 0;
        std::vector<BYTE> rgba;
        if (!list || !win32::imageListPixels(list, index, w, h, rgba))
            return nullptr;
        auto& slot = images_[key];
        pixels_[key] = std::move(rgba);
        slot = std::make_unique<Fl_RGB_Image>(pixels_[key].data(), w, h, 4);
        return slot.get();
    }
    HWND hwnd_;
    std::string tip_;
    std::map<std::pair<HIMAGELIST, int>, std::vector<BYTE>> pixels_;
    std::map<std::pair<HIMAGELIST, int>, std::unique_ptr<Fl_RGB_Image>> images_;
};

// A drop-down list: FLTK shows the list; the pick (or its dismissal) goes to the core.
class ChoiceBox : public Fl_Choice {
public:
    ChoiceBox(HWND hwnd) : Fl_Choice(0, 0, 1, 1), hwnd_(hwnd) {
        callback([](Fl_Widget*, void* self) { static_cast<ChoiceBox*>(self)->picked_ = true; }, this);
        clear_visible_focus();
    }
    int handle(int event) override {
        if (event != FL_PUSH)
            return Fl_Choice::handle(event);
        picked_ = false;
        Fl_Choice::handle(event);  // runs the list until the user picks or dismisses it
        PostMessageA(hwnd_, win32::UM_COMBO_PICK,
                     picked_ ? static_cast<WPARAM>(value()) : static_cast<WPARAM>(-1), 0);
        return 1;
    }

private:
    HWND hwnd_;
    bool picked_ = false;
};

// A text box: it shows the core's text and selection; keys go to the core (which edits the text),
// selections made with the mouse and edits FLTK makes itself (pasting) are handed over to it.
class EditBox : public Fl_Multiline_Input {
public:
    EditBox(HWND hwnd) : Fl_Multiline_Input(0, 0, 1, 1), hwnd_(hwnd) {
        when(FL_WHEN_CHANGED);
        callback(
            [](Fl_Widget* w, void* data) {
                auto* box = static_cast<EditBox*>(w);
                if (box->syncing_)
                    return;
                PostMessageA(static_cast<HWND>(data), win32::UM_EDIT_USER_TEXT,
                             static_cast<WPARAM>(box->position()),
                             reinterpret_cast<LPARAM>(box->keep(box->value())));
            },
            hwnd);
    }
    int handle(int event) override {
        const int result = Fl_Multiline_Input::handle(event);
        if (event == FL_PUSH) {
            const POINT p = clientPoint(hwnd_, this);
            const DWORD stamp = static_cast<DWORD>(fl_event_time);
            win32::mouseButton(hwnd_, p.x, p.y, VK_LBUTTON, true, stamp);
            win32::mouseButton(hwnd_, p.x, p.y, VK_LBUTTON, false, stamp);
        }
        // A click places the caret, a drag (or a double click) selects: the core takes the selection.
        if (event == FL_PUSH || event == FL_DRAG || event == FL_RELEASE)
            PostMessageA(hwnd_, EM_SETSEL, static_cast<WPARAM>(mark()), static_cast<LPARAM>(position()));
        return result;
    }
    void display(const std::string& text, int from, int to) {
        syncing_ = true;
        if (text != value())
            value(text.c_str());
        // The core reports the selection without its direction: a selection the user is dragging
        // backwards keeps its anchor.
        if (std::min(mark(), position()) != from || std::max(mark(), position()) != to)
            position(to, from);
        syncing_ = false;
    }
    // Posted texts live until the next edit is posted.
    const char* keep(const char* text) {
        posted_.push_back(text);
        if (posted_.size() > 64)
            posted_.erase(posted_.begin());
        return posted_.back().c_str();
    }

private:
    HWND hwnd_;
    bool syncing_ = false;
    std::vector<std::string> posted_;
};

// ---- Mirrors -----------------------------------------------------------------------------------------

class TopMirror : public Mirror {
public:
    TopMirror(HWND hwnd, TopWindow* w) : Mirror(hwnd, w), window_(w) {}
    bool isTopLevel() const override { return true; }
    TopWindow* window() const { return window_; }

protected:
    void refreshContent() override {
        const std::string title = textOf(hwnd());
        if (!window_->label() || title != window_->label())
            window_->copy_label(title.c_str());
        // A sizing border lets the user size and maximise the window; the window manager reads the
        // limits when the window is mapped. Without one it keeps the size it is shown with.
        if (!window_->shown() && (styleOf(hwnd()) & WS_THICKFRAME))
            window_->size_range(kMinTopSize, kMinTopSize);
        refreshIcons();
    }

private:
    // The window's big and small icons (WM_SETICON) become the FLTK window's icons, for the window
    // manager to choose from; icons without pictures are left out.
    void refreshIcons() {
        const auto big = reinterpret_cast<HICON>(SendMessageA(hwnd(), WM_GETICON, ICON_BIG, 0));
        const auto small = reinterpret_cast<HICON>(SendMessageA(hwnd(), WM_GETICON, ICON_SMALL, 0));
        if (big == iconBig_ && small == iconSmall_)
            return;
        iconBig_ = big;
        iconSmall_ = small;
        std::vector<std::vector<BYTE>> pixels;
        std::vector<std::unique_ptr<Fl_RGB_Image>> images;
        std::vector<const Fl_RGB_Image*> list;
        std::vector<HICON> icons{big};
        if (small != big)
            icons.push_back(small);
        for (HICON icon : icons) {
            int w = 0, h = 0;
            std::vector<BYTE> rgba;
            if (!icon || !win32::iconPixels(icon, w, h, rgba))
                continue;
            pixels.push_back(std::move(rgba));
            images.push_back(std::make_unique<Fl_RGB_Image>(pixels.back().data(), w, h, 4));
            list.push_back(images.back().get());
        }
        window_->icons(list.data(), static_cast<int>(list.size()));  // FLTK keeps copies
    }

    TopWindow* window_;
    HICON iconBig_ = nullptr;
    HICON iconSmall_ = nullptr;
};

class PlainMirror : public Mirror {
public:
    PlainMirror(HWND hwnd, Fl_Box* box) : Mirror(hwnd, box), box_(box) {}
    bool coversControls() const override { return true; }

protected:
    void refreshContent() override { box_->box(frameOf(hwnd())); }

private:
    Fl_Box* box_;
};

class GlMirror : public Mirror {
public:
    using Mirror::Mirror;
    bool isGl() const override { return true; }
};

class ButtonMirror : public Mirror {
public:
    ButtonMirror(HWND hwnd, Fl_Button* b) : Mirror(hwnd, b), button_(b) {
        b->clear_visible_focus();
        b->callback([](Fl_Widget*, void* data) { PostMessageA(static_cast<HWND>(data), BM_CLICK, 0, 0); },
                    hwnd);
    }

protected:
    void refreshContent() override {
        const std::string text = textOf(hwnd());
        button_->copy_label(text.c_str());
        button_->labelsize(fittedLabelSize(text, placementOf(hwnd()).w - 6));
    }

private:
    Fl_Button* button_;
};

class StaticMirror : public Mirror {
public:
    StaticMirror(HWND hwnd, Fl_Box* b) : Mirror(hwnd, b), box_(b) {
        b->align(FL_ALIGN_LEFT | FL_ALIGN_INSIDE | FL_ALIGN_CLIP);
    }

protected:
    void refreshContent() override {
        const std::string text = textOf(hwnd());
        box_->copy_label(text.c_str());
        box_->labelsize(fittedLabelSize(text, placementOf(hwnd()).w - 4));
        box_->box(frameOf(hwnd()) == FL_FLAT_BOX ? FL_NO_BOX : frameOf(hwnd()));
    }

private:
    Fl_Box* box_;
};

class ChoiceMirror : public Mirror {
public:
    ChoiceMirror(HWND hwnd, ChoiceBox* c) : Mirror(hwnd, c), choice_(c) {}

protected:
    void refreshContent() override {
        std::vector<std::string> items;
        const int count = static_cast<int>(SendMessageA(hwnd(), CB_GETCOUNT, 0, 0));
        for (int i = 0; i < count; ++i) {
            std::string item(
                static_cast<size_t>(SendMessageA(hwnd(), CB_GETLBTEXTLEN, static_cast<WPARAM>(i), 0)) + 1,
                '\0');
            SendMessageA(hwnd(), CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item[0]));
            item.resize(item.size() - 1);
            items.push_back(item);
        }
        if (items != items_) {
            // Entries are plain labels, never menu paths or shortcuts: the menu array is built directly.
            items_ = items;
            menu_.assign(items_.size() + 1, Fl_Menu_Item{});
            for (size_t i = 0; i < items_.size(); ++i) {
                menu_[i].text = items_[i].c_str();
                menu_[i].labelsize_ = 12;
            }
            choice_->menu(menu_.data());
        }
        const int selected = static_cast<int>(SendMessageA(hwnd(), CB_GETCURSEL, 0, 0));
        if (selected >= 0)
            choice_->value(selected);
        else
            choice_->value(-1);
        choice_->textsize(12);
    }

private:
    ChoiceBox* choice_;
    std::vector<std::string> items_;
    std::vector<Fl_Menu_Item> menu_;
};

class EditMirror : public Mirror {
public:
    EditMirror(HWND hwnd, EditBox* e) : Mirror(hwnd, e), edit_(e) {}

protected:
    void refreshContent() override {
        DWORD from = 0, to = 0;
        SendMessageA(hwnd(), EM_GETSEL, reinterpret_cast<WPARAM>(&from), reinterpret_cast<LPARAM>(&to));
        edit_->display(textOf(hwnd()), static_cast<int>(from), static_cast<int>(to));
        edit_->textsize(12);
    }

private:
    EditBox* edit_;
};

// FLTK's scroll bar, whose click beside the knob asks the core for a page instead of paging
// itself again and again while the button is held (on a loaded machine the release comes late,
// and the view ran to the end of the range).
class PagingScrollbar : public Fl_Scrollbar {
public:
    PagingScrollbar(HWND hwnd) : Fl_Scrollbar(0, 0, 1, 1), hwnd_(hwnd) {}

    int handle(int event) override {
        if (event == FL_PUSH && Fl::event_button() == FL_LEFT_MOUSE) {
            const int side = troughSide();
            if (side != 0) {
                PostMessageA(hwnd_, win32::UM_SCROLLBAR_PAGE, static_cast<WPARAM>(side), 0);
                paging_ = true;
                return 1;
            }
        }
        // The rest of a paging click is no drag of the knob.
        if (paging_ && (event == FL_DRAG || event == FL_RELEASE)) {
            paging_ = event != FL_RELEASE;
            return 1;
        }
        return Fl_Scrollbar::handle(event);
    }

private:
    // -1 or 1 when the pointer is in the trough before or after the knob, else 0 (the knob, the
    // arrows), as FLTK's bar lays itself out.
    int troughSide() const {
        const bool across = horizontal();
        int start = across ? x() : y();
        int length = across ? w() : h();
        const int thickness = across ? h() : w();
        if (length >= 3 * thickness) {  // the arrows take a square at each end
            start += thickness;
            length -= 2 * thickness;
        }
        const int at = (across ? Fl::event_x() : Fl::event_y()) - start;
        if (at < 0 || at >= length)
            return 0;
        const int knob = std::max(static_cast<int>(slider_size() * length + 0.5), thickness / 2 + 1);
        const double span = maximum() - minimum();
        const double fraction = span != 0.0 ? (value() - minimum()) / span : 0.5;
        const int knobStart = fraction >= 1.0   ? length - knob
                              : fraction <= 0.0 ? 0
                                                : static_cast<int>(fraction * (length - knob) + 0.5);
        if (at < knobStart)
            return -1;
        return at >= knobStart + knob ? 1 : 0;
    }

    HWND hwnd_;
    bool paging_ = false;
};

// A scroll bar: FLTK's bar shows the core's range, page and position; a drag posts the new one.
class ScrollMirror : public Mirror {
public:
    ScrollMirror(HWND hwnd, Fl_Scrollbar* bar) : Mirror(hwnd, bar), bar_(bar) {
        bar->type((GetWindowLongA(hwnd, GWL_STYLE) & SBS_VERT) ? FL_VERTICAL : FL_HORIZONTAL);
        bar->clear_visible_focus();
        bar->callback(
            [](Fl_Widget* w, void* data) {
                // Through int: the range may start below 0.
                const int position = static_cast<int>(static_cast<Fl_Scrollbar*>(w)->value());
                PostMessageA(static_cast<HWND>(data), win32::UM_SCROLLBAR_SET, static_cast<WPARAM>(position),
                             0);
            },
            hwnd);
    }

protected:
    void refreshContent() override {
        SCROLLINFO info{};
        info.cbSize = sizeof info;
        info.fMask = SIF_ALL;
        SendMessageA(hwnd(), SBM_GETSCROLLINFO, 0, reinterpret_cast<LPARAM>(&info));
        const int page = std::max(1, static_cast<int>(info.nPage));
        bar_->value(info.nPos, page, info.nMin, std::max(page, info.nMax - info.nMin + 1));
        // An arrow moves a tenth of a page.
        bar_->linesize(std::max(1, page / 10));
    }

private:
    Fl_Scrollbar* bar_;
};

// A status bar's text is a row of fields with a tab between each two; each is drawn in a sunken box
// of its own, as wide as its text.
class StatusFields : public Fl_Widget {
public:
    StatusFields() : Fl_Widget(0, 0, 1, 1) {
        labelfont(FL_HELVETICA);
        labelsize(12);
    }

    void setText(const std::string& text) {
        if (text == text_)
            return;
        text_ = text;
        redraw();
    }
    // Taking the pointer's arrival (and no more) passes its moves on to the window the bar lies
    // in, as the window's own.
    int handle(int event) override { return event == FL_ENTER ? 1 : Fl_Widget::handle(event); }

protected:
    void draw() override {
        fl_draw_box(FL_FLAT_BOX, x(), y(), w(), h(), FL_BACKGROUND_COLOR);
        fl_font(labelfont(), labelsize());
        constexpr int kPadding = 6, kGap = 2;
        int left = x();
        std::size_t begin = 0;
        while (begin <= text_.size() && left < x() + w()) {
            const std::size_t end = std::min(text_.find('\t', begin), text_.size());
            const std::string field = text_.substr(begin, end - begin);
            const int width = static_cast<int>(fl_width(field.c_str())) + 2 * kPadding;
            fl_draw_box(FL_THIN_DOWN_BOX, left, y() + 1, width, h() - 2, FL_BACKGROUND_COLOR);
            fl_color(active_r() ? FL_FOREGROUND_COLOR : fl_inactive(FL_FOREGROUND_COLOR));
            fl_draw(field.c_str(), left + kPadding, y(), width - 2 * kPadding, h(), FL_ALIGN_LEFT, nullptr,
                    0);
            left += width + kGap;
            begin = end + 1;
        }
    }

private:
    std::string text_;
};

class StatusMirror : public Mirror {
public:
    StatusMirror(HWND hwnd, StatusFields* fields) : Mirror(hwnd, fields), fields_(fields) {}

protected:
    void refreshContent() override { fields_->setText(textOf(hwnd())); }

private:
    StatusFields* fields_;
};

}  // namespace

// ---- Placement ---------------------------------------------------------------------------------------

namespace {

// A widget's later siblings are drawn over it. Redrawn alone it would paint over those it overlaps
// (the tab row's body lies under the brush panel, whose area lies under its controls), so they
// are redrawn with it, and those over them in turn.
void redrawWithOverlaps(Fl_Widget* widget) {
    widget->redraw();
    Fl_Group* parent = widget->parent();
    if (!parent)
        return;
    std::vector<const Fl_Widget*> redrawn{widget};
    const auto overlaps = [](const Fl_Widget* a, const Fl_Widget* b) {
        return a->x() < b->x() + b->w() && b->x() < a->x() + a->w() && a->y() < b->y() + b->h() &&
               b->y() < a->y() + a->h();
    };
    for (int i = parent->find(widget) + 1; i < parent->children(); ++i) {
        Fl_Widget* o = parent->child(i);
        // Windows (the level view) draw themselves.
        if (!o->visible() || o->as_window())
            continue;
        if (std::any_of(redrawn.begin(), redrawn.end(), [&](const Fl_Widget* r) { return overlaps(o, r); })) {
            o->redraw();
            redrawn.push_back(o);
        }
    }
}

}  // namespace

int menuBarHeight(HWND topLevel) {
    return GetMenu(topLevel) ? GetSystemMetrics(SM_CYMENU) : 0;
}

Placement placementOf(HWND hwnd) {
    Placement p;
    RECT r{};
    GetWindowRect(hwnd, &r);
    const HWND top = GetAncestor(hwnd, GA_ROOT);
    POINT origin{0, 0};
    ClientToScreen(top, &origin);
    const int menu = menuBarHeight(top);
    if (top == hwnd) {
        RECT client{};
        GetClientRect(hwnd, &client);
        p = Placement{origin.x, origin.y - menu, client.right, client.bottom + menu};
    } else {
        p = Placement{r.left - origin.x, r.top - origin.y + menu, r.right - r.left, r.bottom - r.top};
        // A drop-down list's window includes its open list; only the closed part is shown.
        if (className(hwnd) == "combobox")
            p.h = std::min(p.h, 22);
    }
    return p;
}

POINT clientPoint(HWND hwnd, Fl_Widget* widget) {
    // Event coordinates are relative to the FLTK window the widget lies in.
    const int localX = Fl::event_x() - (widget->as_window() ? 0 : widget->x());
    const int localY = Fl::event_y() - (widget->as_window() ? 0 : widget->y());
    RECT r{};
    GetWindowRect(hwnd, &r);
    POINT origin{0, 0};
    ClientToScreen(hwnd, &origin);
    if (!GetParent(hwnd) || !(GetWindowLongA(hwnd, GWL_STYLE) & WS_CHILD))
        return POINT{localX, localY - menuBarHeight(hwnd)};
    // An OpenGL window covers only the client area, which is what the program draws into.
    if (widget->as_window())
        return POINT{localX, localY};
    return POINT{localX - (origin.x - r.left), localY - (origin.y - r.top)};
}

namespace {

// FLTK hands a widget only the last of the pointer motions that arrived since it last read the
// X server's queue, so a fast stroke loses its corners: a drag from one cell over a second to a third
// would reach the program as a straight line from the first to the third. Every motion the X
// server reports is noted here on its way into FLTK, and the ones FLTK folded into the move it
// delivers are posted to the program first, in their order.
struct RawMotion {
    Window window;
    int xRoot, yRoot;
};
std::vector<RawMotion> g_motions;

int noteMotion(void* event, void*) {
    const XEvent& x = *static_cast<const XEvent*>(event);
    if (x.type == MotionNotify) {
        // A stroke the program does not read (a window left open without events) must not grow it.
        if (g_motions.size() >= 256)
            g_motions.erase(g_motions.begin());
        g_motions.push_back(RawMotion{x.xmotion.window, x.xmotion.x_root, x.xmotion.y_root});
    }
    return 0;  // FLTK goes on with the event as ever
}

// Posts the motions FLTK folded into the event at p of the widget's client area and forgets all
// noted motions. A button event can come with motions never delivered (the pointer moved, then the
// button went down or up, both read at once): they are posted before it, as a move up to the place
// of the press or release. Only motions over the same top-level window count: a menu or another
// window moved over in between is not this widget's. With no button held (a move or a press) only
// the motions over the widget's client area reach it, as without folding; while one is held (a drag
// or its release), all of them, since the widget holds the pointer then.
void postFoldedMotions(HWND hwnd, Fl_Widget* widget, POINT p, int event) {
    const bool isMove = event == FL_MOVE || event == FL_DRAG;
    const bool held = event == FL_DRAG || event == FL_RELEASE;
    RECT client{};
    GetClientRect(hwnd, &client);
    Fl_Window* top = widget->top_window();
    const int xRoot = Fl::event_x_root(), yRoot = Fl::event_y_root();
    std::vector<RawMotion> motions;
    motions.swap(g_motions);
    // The last noted motion is the move being delivered.
    if (isMove && !motions.empty() && motions.back().xRoot == xRoot && motions.back().yRoot == yRoot)
        motions.pop_back();
    for (const RawMotion& m : motions) {
        Fl_Window* window = fl_find(m.window);
        const POINT q{p.x + m.xRoot - xRoot, p.y + m.yRoot - yRoot};
        const bool over = q.x >= 0 && q.y >= 0 && q.x < client.right && q.y < client.bottom;
        if (window && top && window->top_window() == top && (held || over))
            win32::mouseMove(hwnd, q.x, q.y);
    }
}

}  // namespace

bool postMouse(HWND hwnd, Fl_Widget* widget, int event) {
    static const int buttons[] = {0, VK_LBUTTON, VK_MBUTTON, VK_RBUTTON};
    static const bool noting = (Fl::add_system_handler(noteMotion, nullptr), true);
    (void)noting;
    const POINT p = clientPoint(hwnd, widget);
    if (event == FL_MOVE || event == FL_DRAG || event == FL_PUSH || event == FL_RELEASE)
        postFoldedMotions(hwnd, widget, p, event);
    else
        g_motions.clear();  // entering, leaving and the wheel: what went before is not this widget's
    switch (event) {
        // FLTK turns the first move over a widget into FL_ENTER: it carries the pointer's position too.
        // Taking it (true) keeps the moves coming.
        case FL_ENTER:
        case FL_MOVE:
        case FL_DRAG: win32::mouseMove(hwnd, p.x, p.y); return true;
        case FL_LEAVE: win32::mouseLeave(hwnd); return true;
        case FL_PUSH:
        case FL_RELEASE: {
            const int b = Fl::event_button();
            if (b < 1 || b > 3)
                return false;
            // The X server's stamp: the time the button moved, however late the program reads it.
            win32::mouseButton(hwnd, p.x, p.y, buttons[b], event == FL_PUSH,
                               static_cast<DWORD>(fl_event_time));
            return true;
        }
        case FL_MOUSEWHEEL:
            // FLTK counts notches toward the user (down, or right sideways); the core counts up as positive.
            if (Fl::event_dy())
                win32::mouseWheel(hwnd, p.x, p.y, -Fl::event_dy() * WHEEL_DELTA);
            if (Fl::event_dx())
                win32::mouseWheel(hwnd, p.x, p.y, Fl::event_dx() * WHEEL_DELTA, true);
            return true;
        default: return false;
    }
}

int virtualKey() {
    const int k = Fl::event_key();
    if (k >= 'a' && k <= 'z')
        return k - 'a' + 'A';
    if (k >= '0' && k <= '9')
        return k;
    if (k >= FL_F + 1 && k <= FL_F + 12)
        return VK_F1 + (k - FL_F - 1);
    if (k >= FL_KP + '0' && k <= FL_KP + '9')
        return VK_NUMPAD0 + (k - FL_KP - '0');
    switch (k) {
        case FL_Escape: return VK_ESCAPE;
        case FL_BackSpace: return VK_BACK;
        case FL_Tab: return VK_TAB;
        case FL_Enter:
        case FL_KP_Enter: return VK_RETURN;
        case FL_Home: return VK_HOME;
        case FL_End: return VK_END;
        case FL_Left: return VK_LEFT;
        case FL_Up: return VK_UP;
        case FL_Right: return VK_RIGHT;
        case FL_Down: return VK_DOWN;
        case FL_Page_Up: return VK_PRIOR;
        case FL_Page_Down: return VK_NEXT;
        case FL_Insert: return VK_INSERT;
        case FL_Delete: return VK_DELETE;
        case FL_Shift_L:
        case FL_Shift_R: return VK_SHIFT;
        case FL_Control_L:
        case FL_Control_R: return VK_CONTROL;
        case FL_Alt_L:
        case FL_Alt_R: return VK_MENU;
        case FL_Caps_Lock: return VK_CAPITAL;
        case ' ': return VK_SPACE;
        case ';': return 0xBA;
        case '=': return 0xBB;
        case ',': return 0xBC;
        case '-': return 0xBD;
        case '.': return 0xBE;
        case '/': return 0xBF;
        case '`': return 0xC0;
        case '[': return 0xDB;
        case '\\': return 0xDC;
        case ']': return 0xDD;
        case '\'': return 0xDE;
        case FL_KP + '*': return VK_MULTIPLY;
        case FL_KP + '+': return VK_ADD;
        case FL_KP + '-': return VK_SUBTRACT;
        case FL_KP + '.': return VK_DECIMAL;
        case FL_KP + '/': return VK_DIVIDE;
        default: return 0;
    }
}

// ---- Mirror ------------------------------------------------------------------------------------------

Mirror::~Mirror() {
    if (Fl_Group* parent = widget_->parent())
        parent->remove(widget_);
    widget_->hide();
    // FLTK may be inside one of the widget's own callbacks: let it go later.
    Fl::delete_widget(widget_);
}

void Mirror::refresh() {
    Placement p = placementOf(hwnd_);
    if (isGl()) {
        // The program draws (and its mouse input counts) from the client area's corner; the frame
        // around it stays the parent's background.
        RECT outer{}, client{};
        POINT origin{0, 0};
        GetWindowRect(hwnd_, &outer);
        GetClientRect(hwnd_, &client);
        ClientToScreen(hwnd_, &origin);
        p = Placement{p.x + (origin.x - outer.left), p.y + (origin.y - outer.top), client.right,
                      client.bottom};
    }
    const bool visible = IsWindowVisible(hwnd_) && p.w > 0 && p.h > 0;
    // FLTK windows must not be zero-sized.
    const int w = std::max(1, p.w), h = std::max(1, p.h);
    if (widget_->x() != p.x || widget_->y() != p.y || widget_->w() != w || widget_->h() != h) {
        g_refreshing = true;
        widget_->resize(p.x, p.y, w, h);
        g_refreshing = false;
        if (widget_->parent())
            widget_->parent()->redraw();
    }
    refreshContent();
    if (visible && !widget_->visible()) {
        widget_->show();
    } else if (!visible && widget_->visible()) {
        widget_->hide();
        if (widget_->parent())
            widget_->parent()->redraw();
    }
    if (coversControls() && widget_->window())
        widget_->window()->redraw();
    else
        redrawWithOverlaps(widget_);
}

Mirror* Mirror::create(HWND hwnd) {
    const bool child = (GetWindowLongA(hwnd, GWL_STYLE) & WS_CHILD) != 0;
    if (!child) {
        auto* w = new TopWindow(hwnd);
        return new TopMirror(hwnd, w);
    }
    Fl_Window* top = topWindowFor(GetAncestor(hwnd, GA_ROOT));
    if (!top)
        return nullptr;
    const std::string cls = className(hwnd);
    Mirror* m = nullptr;
    top->begin();
    if (cls == "button")
        m = new ButtonMirror(hwnd, new Fl_Button(0, 0, 1, 1));
    else if (cls == "static")
        m = new StaticMirror(hwnd, new Fl_Box(0, 0, 1, 1));
    else if (cls == "combobox")
        m = new ChoiceMirror(hwnd, new ChoiceBox(hwnd));
    else if (cls == "richedit20a")
        m = new EditMirror(hwnd, new EditBox(hwnd));
    else if (cls == "systabcontrol32")
        m = new Mirror(hwnd, new TabRow(hwnd));
    else if (cls == "toolbarwindow32")
        m = new Mirror(hwnd, new ToolRow(hwnd));
    else if (cls == "scrollbar")
        m = new ScrollMirror(hwnd, new PagingScrollbar(hwnd));
    else if (cls == "msctls_statusbar32")
        m = new StatusMirror(hwnd, new StatusFields());
    else
        m = new PlainMirror(hwnd, new PlainArea(hwnd));
    top->end();
    m->widget()->hide();
    return m;
}

Mirror* Mirror::createGl(HWND hwnd) {
    Fl_Window* top = topWindowFor(GetAncestor(hwnd, GA_ROOT));
    if (!top)
        return nullptr;
    top->begin();
    auto* gl = new GlArea(hwnd);
    top->end();
    gl->hide();
    return new GlMirror(hwnd, gl);
}

}  // namespace win32fltk
