// The control factory of a window class: every create operation makes the control with the window as
// its owner from the settings given; from then on the kit owns the control and deletes it when its
// window is destroyed.
#pragma once

#include "editor/ui/kit/Dialogs.h"
#include "editor/ui/kit/WidgetButton.h"
#include "editor/ui/kit/WidgetMenu.h"
#include "editor/ui/kit/WidgetRichTextBox.h"
#include "editor/ui/kit/WidgetTabSheet.h"
#include "editor/ui/kit/WidgetToolbar.h"
#include "editor/ui/kit/WidgetWindow.h"

#include <memory>

namespace SmartWin {

class WidgetFactoryPlatformImplementation {
protected:
    // Creates a control; one whose native window cannot be made is removed again before the error
    // goes on.
    template <class Control>
    static Control* make(Widget* owner, const CreationSettings& settings) {
        auto* control = new Control(owner);
        try {
            control->create(settings);
        } catch (...) {
            delete control;
            throw;
        }
        return control;
    }
};

template <class WindowType>
class WidgetFactory : public WindowType, protected WidgetFactoryPlatformImplementation {
public:
    using WindowType::WindowType;

    WidgetButton* createButton(const CreationSettings& s = WidgetButton::defaultSettings()) {
        return make<WidgetButton>(this, s);
    }
    WidgetStatic* createStatic(const CreationSettings& s = WidgetStatic::defaultSettings()) {
        return make<WidgetStatic>(this, s);
    }
    WidgetRichTextBox* createRichTextBox(const CreationSettings& s = WidgetRichTextBox::defaultSettings()) {
        return make<WidgetRichTextBox>(this, s);
    }
    WidgetToolbar* createToolbar(const CreationSettings& s = WidgetToolbar::defaultSettings()) {
        return make<WidgetToolbar>(this, s);
    }
    WidgetTabSheet* createTabSheet(const CreationSettings& s = WidgetTabSheet::defaultSettings()) {
        return make<WidgetTabSheet>(this, s);
    }
    WidgetComboBox* createComboBox(const CreationSettings& s = WidgetComboBox::defaultSettings()) {
        return make<WidgetComboBox>(this, s);
    }
    WidgetScrollBar* createScrollBar(const CreationSettings& s = WidgetScrollBar::defaultSettings()) {
        return make<WidgetScrollBar>(this, s);
    }
    WidgetStatusBar* createStatusBar(const CreationSettings& s = WidgetStatusBar::defaultSettings()) {
        return make<WidgetStatusBar>(this, s);
    }
    std::shared_ptr<WidgetMenu> createMenu() { return std::make_shared<WidgetMenu>(this); }
    WidgetLoadFile createLoadFile() { return WidgetLoadFile(this); }
    WidgetSaveFile createSaveFile() { return WidgetSaveFile(this); }
    WidgetChooseColor createChooseColor() { return WidgetChooseColor(this); }
    WidgetMessageBox createMessageBox() { return WidgetMessageBox(this); }
};

}  // namespace SmartWin
