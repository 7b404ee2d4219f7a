// Text boxes: the text-box base (scroll bars, key, character and update events) and the rich text
// box, the only kind the editor creates ("RichEdit20A", its library loaded on first use).
#pragma once

#include "editor/ui/kit/MessageMapControl.h"

namespace SmartWin {

class WidgetRichTextBox;

class WidgetTextBox : public MessageMapControl {
public:
    explicit WidgetTextBox(Widget* owner) : MessageMapControl(owner) {}

    void setHorizontalScrollBar(bool on) { changeStyle(WS_HSCROLL, on); }
    void setVerticalScrollBar(bool on) { changeStyle(WS_VSCROLL, on); }

    // WM_KEYDOWN: true swallows the key, false lets the box handle it too.
    template <class T, class Box>
    void setKeyPressedHandler(bool (T::*handler)(Box*, int)) {
        subscribeKey<T, Box>(WM_KEYDOWN, handler);
    }
    // WM_CHAR: true drops the character, false lets the box insert it.
    template <class T, class Box>
    void setCharHandler(bool (T::*handler)(Box*, int)) {
        subscribeKey<T, Box>(WM_CHAR, handler);
    }
    // EN_UPDATE, sent on every change of the text the user makes.
    template <class T, class Box>
    void setUpdateHandler(void (T::*handler)(Box*)) {
        subscribeNotification(MessageKey::command(EN_UPDATE), handler);
    }

private:
    template <class T, class Box>
    void subscribeKey(UINT msg, bool (T::*handler)(Box*, int)) {
        subscribe(MessageKey::of(msg), [handler](Widget& w, const Message& m) {
            const bool handled =
                (handlerTarget<T>(w).*handler)(static_cast<Box*>(&w), static_cast<int>(m.wParam));
            return Outcome{0, !handled};
        });
    }
};

class WidgetRichTextBox : public WidgetTextBox {
public:
    explicit WidgetRichTextBox(Widget* owner) : WidgetTextBox(owner) {}
    // "RichEdit20A", 0x50B010C4 (multi-line, both scroll styles), white, no scroll bars kept.
    static const CreationSettings& defaultSettings();
    // Loads the rich-edit library once per owner class, then creates the box and sets its font,
    // background, scroll bars and update notifications.
    void create(const CreationSettings& settings) override;
};

}  // namespace SmartWin
