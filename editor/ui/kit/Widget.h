// Base of every window, control and menu of the kit: the native handle, the parent and child
// widgets, the subscriptions, and the property operations every window and control offers.
#pragma once

#include "editor/ui/kit/Font.h"
#include "editor/ui/kit/MessageMap.h"

#include <memory>
#include <optional>
#include <string>
#include <typeinfo>
#include <vector>

namespace SmartWin {

struct Size {
    int width = 0;
    int height = 0;
};

class Widget {
public:
    // A widget constructed with a parent joins the parent's list of child widgets (menus do not).
    explicit Widget(Widget* parent, bool joinParent = true);
    virtual ~Widget();
    Widget(const Widget&) = delete;
    Widget& operator=(const Widget&) = delete;

    HWND handle() const { return handle_; }
    Widget* getParent() const { return parent_; }
    bool isChild() const { return child_; }
    const std::vector<Widget*>& childWidgets() const { return children_; }

    // Receives every message of the widget's native window (or, for menus, what is forwarded to it).
    virtual LRESULT dispatch(const Message& m) = 0;

    // ---- Properties ----
    void setText(const std::string& text);
    std::string getText() const;
    void setFont(const std::shared_ptr<Font>& font, bool redraw = true);
    void setFocus();
    bool hasFocus() const;
    void setVisible(bool visible);
    bool isVisible() const;
    // Throws xCeption "Couldn't reposition windows" when the move fails.
    void setBounds(int x, int y, int width, int height, bool repaint = true);
    Size clientSize() const;
    void changeStyle(DWORD bits, bool add);
    void changeExStyle(DWORD bits, bool add);
    void setClientEdge(bool on) { changeExStyle(WS_EX_CLIENTEDGE, on); }
    void setStaticEdge(bool on) { changeExStyle(WS_EX_STATICEDGE, on); }

    // The window procedure of every kit window and subclassed control: finds the widget through the
    // window property "_mainWndProc" (bound at WM_NCCREATE for windows) and hands the message over.
    static LRESULT kitWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    static constexpr const char* kWidgetProperty = "_mainWndProc";

protected:
    // Stores the handle after creation, sets the child flag and joins the application's widget list.
    void attach(HWND hwnd, bool child);
    // Leaves the parent's list of child widgets (at WM_NCDESTROY).
    void detachFromParent();
    void subscribe(const MessageKey& key, Dispatcher dispatcher) {
        messageMap_.subscribe(key, std::move(dispatcher));
    }
    // Runs the matching subscription; empty when none matches.
    std::optional<Outcome> fire(const Message& m, bool wholeCommandWParam = false);

    // The object a handler of class T runs on: the widget itself when it is a T, else its nearest
    // ancestor that is one. None is a programming error (std::bad_cast).
    template <class T>
    static T& handlerTarget(Widget& widget) {
        for (Widget* w = &widget; w; w = w->parent_)
            if (T* t = dynamic_cast<T*>(w))
                return *t;
        throw std::bad_cast();
    }

private:
    void changeLong(int index, DWORD bits, bool add);

    HWND handle_ = nullptr;
    Widget* parent_;
    std::vector<Widget*> children_;
    bool child_ = false;
    bool joined_;  // in the parent's list of child widgets
    bool listed_ = false;
    MessageMap messageMap_;
    std::vector<std::shared_ptr<Font>> fonts_;

    friend class WidgetWindowBase;
};

}  // namespace SmartWin
