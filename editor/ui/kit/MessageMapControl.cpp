#include "editor/ui/kit/MessageMapControl.h"

#include "editor/ui/kit/Application.h"
#include "editor/ui/kit/xCeption.h"

#include <cassert>

namespace SmartWin {

namespace {
// Control ids of the kit's own; the editor finds controls by their window handle.
intptr_t nextControlId() {
    static intptr_t id = 1000;
    return id++;
}
}  // namespace

MessageMapControl::MessageMapControl(Widget* owner) : Widget(owner) {
    assert(owner && "a control needs an owner");
}

MessageMapControl::~MessageMapControl() {
    // Deleted while its window lives: give the window its own procedure back.
    if (handle() && IsWindow(handle()) && previous_ &&
        GetWindowLongPtrA(handle(), GWLP_WNDPROC) == reinterpret_cast<LONG_PTR>(&Widget::kitWndProc))
        SetWindowLongPtrA(handle(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous_));
}

void MessageMapControl::create(const CreationSettings& settings) {
    const DWORD style = settings.style | WS_CHILD;
    const intptr_t id = settings.menuOrId == -1 ? nextControlId() : settings.menuOrId;
    Widget* self = this;
    HWND hwnd =
        CreateWindowExA(settings.extendedStyle, settings.className.c_str(), settings.caption.c_str(), style,
                        settings.x, settings.y, settings.width, settings.height, getParent()->handle(),
                        reinterpret_cast<HMENU>(id), Application::instance().getAppHandle(), self);
    if (!hwnd)
        throw xCeption("CreateWindowEx in Widget::create fizzled ...");
    attach(hwnd, true);
    SetPropA(hwnd, kWidgetProperty, self);
    previous_ = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Widget::kitWndProc)));
    if (settings.font)
        setFont(settings.font, true);
}

LRESULT MessageMapControl::callPrevious(const Message& m) {
    // A notification forwarded from the parent carries the parent's handle: the control's own class
    // procedure must never see it (it would take the parent for one of its controls), the parent's
    // default processing gets it instead.
    if (m.hwnd != handle())
        return DefWindowProcA(m.hwnd, m.msg, m.wParam, m.lParam);
    if (passOn_ && previous_)
        return CallWindowProcA(previous_, m.hwnd, m.msg, m.wParam, m.lParam);
    return DefWindowProcA(m.hwnd, m.msg, m.wParam, m.lParam);
}

LRESULT MessageMapControl::dispatch(const Message& m) {
    LRESULT answer = 0;
    if (answerFirst(m, answer))
        return answer;
    const HWND own = handle();
    if (std::optional<Outcome> outcome = fire(m, keysOnWholeCommand())) {
        if (!outcome->defaultProcessing)
            return outcome->result;
        // The handler destroyed the control's window, and with it this object: nothing is left to
        // pass the message on to.
        if (!IsWindow(own))
            return outcome->result;
    }
    if (m.msg == WM_NCDESTROY) {
        detachFromParent();
        delete this;
        return 0;
    }
    return callPrevious(m);
}

}  // namespace SmartWin
