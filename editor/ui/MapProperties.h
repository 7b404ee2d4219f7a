// The Level Properties window: one row per level header item (a label and a box holding the
// item's value), then OK, which copies every box back into its item as one step of the history
// (a changed value leaves the level unsaved), and Cancel. Tab and Shift+Tab step the focus from box to box and type nothing.
// At most one is open (levelPropertiesWindow).
#pragma once

#include "editor/ui/kit/Application.h"
#include "editor/ui/kit/WidgetFactory.h"

#include <vector>

class CEngineState;
class CWorld;

class MapProperties : public SmartWin::WidgetFactory<SmartWin::WidgetWindow> {
public:
    using TextBox = SmartWin::WidgetRichTextBox;

    explicit MapProperties(SmartWin::Widget* parent);
    ~MapProperties() override = default;

    // Creates the window with the rows of the current header items.
    void build();

    void onOk(SmartWin::WidgetButton* button);
    void onCancel(SmartWin::WidgetButton* button);
    bool onTabKey(TextBox* box, int virtualKey);
    bool numericKeyFilter(TextBox* box, int character);
    bool lineKeyFilter(TextBox* box, int character);
    bool multilineKeyFilter(TextBox* box, int character);

    const std::vector<TextBox*>& valueBoxes() const { return boxes; }

private:
    CEngineState* state = nullptr;
    CWorld* world = nullptr;
    std::vector<TextBox*> boxes;
};
