/*
 * Implements the base widget: its links to parent and child widgets, its place in the
 * application's widget list, the routing of window messages to it and the property operations on
 * its native handle. kitWndProc finds the widget through a window property, bound at WM_NCCREATE
 * from the creation parameter, and calls its dispatch, whose implementations run subscribed
 * handlers through fire. The destructor unlinks the widget from its parent, children, the
 * application list and the window property, so none of them reaches it afterwards.
 */
#include "editor/ui/kit/Widget.h"

#include "editor/ui/kit/Application.h"
#include "editor/ui/kit/xCeption.h"

#include <algorithm>

namespace SmartWin {

// Joined only when there is a parent and joinParent is set.
Widget::Widget(Widget* parent, bool joinParent) : parent_(parent), joined_(parent && joinParent) {
    if (joined_)
        parent_->children_.push_back(this);
}

Widget::~Widget() {
    detachFromParent();
    // Children whose windows outlive this object must not reach it any more.
    for (Widget* child : children_) {
        child->joined_ = false;
        child->parent_ = nullptr;
    }
    if (listed_)
        Application::instance().removeWidget(this);
    // A widget deleted while its window still lives must not be reached through the window again.
    if (handle_ && IsWindow(handle_) && GetPropA(handle_, kWidgetProperty) == this)
        RemovePropA(handle_, kWidgetProperty);
}

void Widget::attach(HWND hwnd, bool child) {
    handle_ = hwnd;
    child_ = child;
    // listed_ keeps a second attach from adding the widget to the application list twice.
    if (!listed_) {
        listed_ = true;
        Application::instance().addWidget(this);
    }
}

// Returns at once when not joined, so a second call, or one on a widget without a parent, does
// nothing.
void Widget::detachFromParent() {
    if (!joined_)
        return;
    joined_ = false;
    auto& list = parent_->children_;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    // The parent may be deleted before this object (the heartbeat outlives its window).
    parent_ = nullptr;
}

std::optional<Outcome> Widget::fire(const Message& m, bool wholeCommandWParam) {
    const Dispatcher* found = messageMap_.find(m, wholeCommandWParam);
    if (!found)
        return std::nullopt;
    // A copy: the handler may destroy the window, and with it this widget and its subscriptions.
    const Dispatcher dispatcher = *found;
    return dispatcher(*this, m);
}

LRESULT Widget::kitWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // Once the property is set, WM_NCCREATE is not handled again here, so the binding happens once
    // per window.
    auto* widget = static_cast<Widget*>(GetPropA(hwnd, kWidgetProperty));
    if (!widget) {
        // Messages arriving before WM_NCCREATE have no widget yet and get default processing.
        if (msg != WM_NCCREATE)
            return DefWindowProcA(hwnd, msg, wParam, lParam);
        const auto* cs = reinterpret_cast<const CREATESTRUCTA*>(lParam);
        widget = cs ? static_cast<Widget*>(cs->lpCreateParams) : nullptr;
        if (!widget)
            return DefWindowProcA(hwnd, msg, wParam, lParam);
        SetPropA(hwnd, kWidgetProperty, widget);
        // Stored here so handlers that run during creation already see the handle, before attach.
        widget->handle_ = hwnd;
    }
    return widget->dispatch(Message{hwnd, msg, wParam, lParam});
}

// ---- Properties --------------------------------------------------------------------------------------

void Widget::setText(const std::string& text) {
    SendMessageA(handle_, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

std::string Widget::getText() const {
    // The length excludes the terminating NUL, hence the extra byte below.
    const LRESULT length = SendMessageA(handle_, WM_GETTEXTLENGTH, 0, 0);
    if (length <= 0)
        return std::string();
    std::string buffer(static_cast<size_t>(length) + 1, '\0');
    SendMessageA(handle_, WM_GETTEXT, buffer.size(), reinterpret_cast<LPARAM>(&buffer[0]));
    // WM_GETTEXT may copy fewer characters than the earlier length, so the text is cut at its
    // first NUL.
    buffer.resize(std::char_traits<char>::length(buffer.c_str()));
    return buffer;
}

void Widget::setFont(const std::shared_ptr<Font>& font, bool redraw) {
    if (!font)
        return;
    SendMessageA(handle_, WM_SETFONT, reinterpret_cast<WPARAM>(font->handle()), redraw ? TRUE : FALSE);
    // Every font set is kept, so its handle stays alive while the window may use it; repeated
    // calls accumulate.
    fonts_.push_back(font);
}

void Widget::setFocus() {
    SetFocus(handle_);
}

bool Widget::hasFocus() const {
    return handle_ && GetFocus() == handle_;
}

void Widget::setVisible(bool visible) {
    ShowWindow(handle_, visible ? SW_SHOW : SW_HIDE);
}

bool Widget::isVisible() const {
    return IsWindowVisible(handle_) != FALSE;
}

void Widget::setBounds(int x, int y, int width, int height, bool repaint) {
    if (!MoveWindow(handle_, x, y, width, height, repaint ? TRUE : FALSE))
        throw xCeption("Couldn't reposition windows");
}

Size Widget::clientSize() const {
    RECT r{0, 0, 0, 0};
    GetClientRect(handle_, &r);
    // The client rectangle starts at 0,0, so right and bottom are the width and height.
    return Size{r.right, r.bottom};
}

void Widget::changeLong(int index, DWORD bits, bool add) {
    const DWORD current = static_cast<DWORD>(GetWindowLongA(handle_, index));
    const bool allSet = (current & bits) == bits;
    // Adding what is all there already, or removing a group that is not all there, changes nothing.
    if (add == allSet)
        return;
    const DWORD next = add ? (current | bits) : (current & ~bits);
    SetWindowLongA(handle_, index, static_cast<LONG>(next));
    // SWP_FRAMECHANGED makes the system recompute the frame so the new style shows; the other
    // flags keep position, size and z-order.
    SetWindowPos(handle_, nullptr, 0, 0, 0, 0, SWP_FRAMECHANGED | SWP_NOZORDER | SWP_NOMOVE | SWP_NOSIZE);
}

void Widget::changeStyle(DWORD bits, bool add) {
    changeLong(GWL_STYLE, bits, add);
}

void Widget::changeExStyle(DWORD bits, bool add) {
    changeLong(GWL_EXSTYLE, bits, add);
}

}  // namespace SmartWin
