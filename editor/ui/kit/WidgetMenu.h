// A menu bar or popup of a window. Popups are held by the menu that made them; item handlers get a
// shared pointer to the menu holding the item and the item id. Menu commands reach it through its
// window (see WidgetWindowBase::forwardMessage).
#pragma once

#include "editor/ui/kit/Widget.h"

#include <memory>
#include <vector>

namespace SmartWin {

// A deleter that deletes nothing: handlers get shared pointers to menus owned elsewhere.
struct StayAliveDeleter {
    template <class T>
    void operator()(T*) const {}
};

class WidgetMenu : public Widget {
public:
    // Throws "CreateMenu in WidgetManu::create fizzled..." when the native menu cannot be made.
    explicit WidgetMenu(Widget* parentWindow);
    ~WidgetMenu() override;

    HMENU handle() const { return menu_; }
    bool isSystemMenu() const { return false; }

    std::shared_ptr<WidgetMenu> appendPopup(const std::string& text);
    template <class T>
    void appendItem(unsigned id, const std::string& text,
                    void (T::*handler)(std::shared_ptr<WidgetMenu>, unsigned)) {
        appendEntry(MF_STRING, id, text, handler);
    }
    // The same, starting with a tick.
    template <class T>
    void appendCheckedItem(unsigned id, const std::string& text,
                           void (T::*handler)(std::shared_ptr<WidgetMenu>, unsigned)) {
        appendEntry(MF_STRING | MF_CHECKED, id, text, handler);
    }
    void appendSeparatorItem();
    // Takes the item out of the menu (its handler stays subscribed for the id's next item).
    void removeItem(unsigned id);
    // A disabled item shows grey and cannot be chosen.
    void enableItem(unsigned id, bool on);
    void checkItem(unsigned id, bool on);
    bool getCheckedState(unsigned id) const;
    // Shows the menu as its window's menu bar.
    void attach();

    // Menu commands of its window; 1 when one of its items took the command.
    LRESULT dispatch(const Message& m) override;

private:
    template <class T>
    void appendEntry(UINT flags, unsigned id, const std::string& text,
                     void (T::*handler)(std::shared_ptr<WidgetMenu>, unsigned)) {
        AppendMenuA(menu_, flags, id, text.c_str());
        subscribe(MessageKey::command(id), [handler](Widget& w, const Message& m) {
            auto* self = static_cast<WidgetMenu*>(&w);
            (handlerTarget<T>(*self->getParent()).*handler)(
                std::shared_ptr<WidgetMenu>(self, StayAliveDeleter()), LOWORD(m.wParam));
            return Outcome{1, false};
        });
    }

    HMENU menu_;
    std::vector<std::shared_ptr<WidgetMenu>> popups_;
};

}  // namespace SmartWin
