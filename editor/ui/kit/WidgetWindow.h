// The kit's windows: WidgetWindowBase (class registration, creation, dispatch, forwarding to
// controls and menus, closing and lifetime), WidgetWindow (top-level) and WidgetChildWindow.
#pragma once

#include "editor/ui/kit/CreationSettings.h"
#include "editor/ui/kit/Events.h"
#include "editor/ui/kit/Widget.h"

#include <string>

namespace SmartWin {

class WidgetWindowBase : public Widget {
public:
    explicit WidgetWindowBase(Widget* parent) : Widget(parent) {}
    ~WidgetWindowBase() override;

    // Registers the window's own class "SW_<n>" and creates the native window; throws xCeption.
    virtual void createWindow(CreationSettings settings);
    // The same without WS_VISIBLE.
    virtual void createInvisibleWindow(CreationSettings settings);
    const std::string& getClassName() const { return className_; }

    // Posts WM_CLOSE (asynchronous) or sends it and returns once it has been handled; after a
    // synchronous close of a window without a closing handler the object is gone.
    void close(bool asynchronous = false);

    int showMessage(const std::string& text, const std::string& caption, UINT buttons, UINT icon);
    void setSmallIcon(int resourceId);
    void setBigIcon(int resourceId);

    // ---- Events (handlers are member functions of the subscribing window class T) ----
    template <class T>
    void setSizedHandler(void (T::*handler)(const SizeEventInfo&)) {
        subscribeDecoded<T>(WM_SIZE, handler);
    }
    template <class T>
    void setPaintingHandler(void (T::*handler)(PaintCanvas&)) {
        subscribe(MessageKey::of(WM_PAINT), [handler](Widget& w, const Message& m) {
            PaintCanvas canvas(m.hwnd);
            (handlerTarget<T>(w).*handler)(canvas);
            return Outcome{0, false};
        });
    }
    // Default processing always follows the focus handler.
    template <class T>
    void setFocusHandler(void (T::*handler)()) {
        subscribe(MessageKey::of(WM_SETFOCUS), [handler](Widget& w, const Message&) {
            (handlerTarget<T>(w).*handler)();
            return Outcome{0, true};
        });
    }
    // True consumes the key; false lets default processing run.
    template <class T>
    void setKeyPressedHandler(bool (T::*handler)(int)) {
        subscribe(MessageKey::of(WM_KEYDOWN), [handler](Widget& w, const Message& m) {
            const bool handled = (handlerTarget<T>(w).*handler)(static_cast<int>(m.wParam));
            return Outcome{0, !handled};
        });
    }
    template <class T>
    void setMouseMoveHandler(void (T::*handler)(const MouseEventInfo&)) {
        subscribeDecoded<T>(WM_MOUSEMOVE, handler);
    }
    template <class T>
    void setLeftMouseDownHandler(void (T::*handler)(const MouseEventInfo&)) {
        subscribeDecoded<T>(WM_LBUTTONDOWN, handler);
    }
    template <class T>
    void setRightMouseDownHandler(void (T::*handler)(const MouseEventInfo&)) {
        subscribeDecoded<T>(WM_RBUTTONDOWN, handler);
    }
    template <class T>
    void setMiddleMouseDownHandler(void (T::*handler)(const MouseEventInfo&)) {
        subscribeDecoded<T>(WM_MBUTTONDOWN, handler);
    }
    template <class T>
    void setMiddleMouseUpHandler(void (T::*handler)(const MouseEventInfo&)) {
        subscribeDecoded<T>(WM_MBUTTONUP, handler);
    }
    template <class T>
    void setLeftMouseUpHandler(void (T::*handler)(const MouseEventInfo&)) {
        subscribeDecoded<T>(WM_LBUTTONUP, handler);
    }
    template <class T>
    void setRightMouseUpHandler(void (T::*handler)(const MouseEventInfo&)) {
        subscribeDecoded<T>(WM_RBUTTONUP, handler);
    }
    // The text a paste asked for is on hand (win32::clipboardText()).
    template <class T>
    void setClipboardTextHandler(void (T::*handler)()) {
        subscribe(MessageKey::of(win32::UM_CLIPBOARD_TEXT), [handler](Widget& w, const Message&) {
            (handlerTarget<T>(w).*handler)();
            return Outcome{0, false};
        });
    }
    // The pointer left the client area.
    template <class T>
    void setMouseLeaveHandler(void (T::*handler)()) {
        subscribe(MessageKey::of(WM_MOUSELEAVE), [handler](Widget& w, const Message&) {
            (handlerTarget<T>(w).*handler)();
            return Outcome{0, false};
        });
    }
    // Both wheels; the wheel stays with this window (no default processing hands it to the parent).
    template <class T>
    void setMouseWheelHandler(void (T::*handler)(const WheelEventInfo&)) {
        for (UINT msg : {WM_MOUSEWHEEL, WM_MOUSEHWHEEL})
            subscribe(MessageKey::of(msg), [handler](Widget& w, const Message& m) {
                (handlerTarget<T>(w).*handler)(WheelEventInfo(m.msg, m.wParam));
                return Outcome{0, false};
            });
    }
    // True lets the window be destroyed (then 1 goes back to the system), false keeps it open (0).
    // WM_CLOSE gets no default processing either way.
    template <class T>
    void setClosingHandler(bool (T::*handler)()) {
        subscribeClosing<T>([handler](T& t) { return (t.*handler)(); });
    }
    template <class T>
    void setClosingHandler(bool (*handler)(T*)) {
        subscribeClosing<T>([handler](T& t) { return handler(&t); });
    }
    // Subscribe before createWindow: WM_CREATE arrives while the native window is being created.
    template <class T>
    void setCreatedHandler(void (T::*handler)(const CreationSettings&)) {
        subscribe(MessageKey::of(WM_CREATE), [handler](Widget& w, const Message& m) {
            (handlerTarget<T>(w).*handler)(settingsFromCreate(m.lParam));
            return Outcome{0, false};
        });
    }

    LRESULT dispatch(const Message& m) override;

protected:
    // Hands control notifications to the control that sent them and menu commands to this window's
    // menus.
    virtual LRESULT forwardMessage(const Message& m);

private:
    // Events whose handler receives the message decoded (SizeEventInfo, MouseEventInfo).
    template <class T, class Info>
    void subscribeDecoded(UINT msg, void (T::*handler)(const Info&)) {
        subscribe(MessageKey::of(msg), [handler](Widget& w, const Message& m) {
            (handlerTarget<T>(w).*handler)(Info(m.wParam, m.lParam));
            return Outcome{0, false};
        });
    }
    template <class T, class Call>
    void subscribeClosing(Call call) {
        subscribe(MessageKey::of(WM_CLOSE), [call](Widget& w, const Message& m) {
            if (!call(handlerTarget<T>(w)))
                return Outcome{0, false};
            // The window and its object are gone after this: touch neither.
            DestroyWindow(m.hwnd);
            return Outcome{1, false};
        });
    }
    static CreationSettings settingsFromCreate(LPARAM lParam);
    // At WM_DESTROY: posts the quit message when no other top-level kit window remains.
    void applyQuitRule();

    std::string className_;
};

// A top-level window.
class WidgetWindow : public WidgetWindowBase {
public:
    explicit WidgetWindow(Widget* parent = nullptr) : WidgetWindowBase(parent) {}
    // A visible overlapped window at the system's default place and size.
    static const CreationSettings& defaultSettings();
};

// A child window; its defaults carry WS_CHILD.
class WidgetChildWindow : public WidgetWindow {
public:
    explicit WidgetChildWindow(Widget* parent) : WidgetWindow(parent) {}
    static const CreationSettings& defaultSettings();
    void createWindow(CreationSettings settings) override;
};

}  // namespace SmartWin
