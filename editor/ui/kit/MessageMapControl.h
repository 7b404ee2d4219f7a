// Base of every control: creation on a system class with the kit's subclassing, and the control's
// own procedure (its message map first, then its class procedure).
#pragma once

#include "editor/ui/kit/CreationSettings.h"
#include "editor/ui/kit/Widget.h"

namespace SmartWin {

class MessageMapControl : public Widget {
public:
    // A control always has an owner window.
    explicit MessageMapControl(Widget* owner);
    ~MessageMapControl() override;

    // Creates the native control (WS_CHILD added), binds and subclasses it, and sets the settings'
    // font. Throws xCeption when the window cannot be created.
    virtual void create(const CreationSettings& settings);

    LRESULT dispatch(const Message& m) override;

protected:
    // A message the control answers before its message map (the toolbar's tooltip requests).
    virtual bool answerFirst(const Message&, LRESULT&) { return false; }
    // Toolbars key their command entries on the whole wParam.
    virtual bool keysOnWholeCommand() const { return false; }
    LRESULT callPrevious(const Message& m);

    // A notification whose handler, a member of the owner class T, receives the control.
    template <class T, class Control>
    void subscribeNotification(const MessageKey& key, void (T::*handler)(Control*)) {
        subscribe(key, [handler](Widget& w, const Message&) {
            (handlerTarget<T>(w).*handler)(static_cast<Control*>(&w));
            return Outcome{0, false};
        });
    }

private:
    WNDPROC previous_ = nullptr;
    bool passOn_ = true;
};

}  // namespace SmartWin
