/*
 * Builds the Level Properties window from the document's header items and applies its edits. build
 * makes one label and one box per item, in header order, then the OK and Cancel buttons. onOk
 * reads the boxes back by index and, when a value differs, runs one HeaderChange on the document.
 * The character filters return true to drop a typed character, and onTabKey moves the focus
 * between the boxes in a loop.
 */
#include "editor/ui/MapProperties.h"

#include "editor/document/HeaderChange.h"
#include "editor/framework/CEngineState.h"
#include "editor/framework/CWorld.h"
#include "editor/ui/InputFilters.h"

MapProperties::MapProperties(SmartWin::Widget* parent) : WidgetFactory(parent) {}

void MapProperties::build() {
    state = CEngineState::instance();
    world = CWorld::instance();
    createWindow(defaultSettings());
    setText("Level Properties");

    // y is the top of the current row. Each row adds 25, and a multiline row adds 80 more; single,
    // multiline and single items start at 20, 45 and 150, and the buttons at 175.
    int y = 20;
    for (const LevelInfoItem& item : state->document.header()) {
        SmartWin::WidgetStatic* label = createStatic();
        label->setText(item.name + ":");
        label->setBounds(10, y + 3, 120, 20, true);
        TextBox* box = createRichTextBox();
        if (item.kind == LevelInfoItem::Multiline) {
            box->changeStyle(ES_MULTILINE | ES_WANTRETURN | ES_DISABLENOSCROLL, true);
            box->setBounds(140, y, 240, 100, true);
            box->setVerticalScrollBar(true);
            box->setHorizontalScrollBar(true);
            box->setCharHandler(&MapProperties::multilineKeyFilter);
            y += 80;
        } else if (item.kind == LevelInfoItem::Numeric) {
            box->setBounds(140, y, 100, 20, true);
            box->setCharHandler(&MapProperties::numericKeyFilter);
        } else {
            box->setBounds(140, y, 240, 20, true);
            // The box is a multi-line edit by default; a header line must stay one line.
            box->setCharHandler(&MapProperties::lineKeyFilter);
        }
        box->setText(item.value);
        box->setKeyPressedHandler(&MapProperties::onTabKey);
        // Boxes are kept in header order, so boxes[i] belongs to header item i; onOk and onTabKey
        // depend on that.
        boxes.push_back(box);
        y += 25;
    }

    SmartWin::WidgetButton* ok = createButton();
    ok->setBounds(10, y, 30, 18, true);
    ok->setText("OK");
    ok->setClickedHandler(&MapProperties::onOk);
    SmartWin::WidgetButton* cancel = createButton();
    cancel->setBounds(45, y, 40, 18, true);
    cancel->setText("Cancel");
    cancel->setClickedHandler(&MapProperties::onCancel);

    // The window's height follows the last row, for example 175 + 48 = 223 for the three rows
    // above.
    setBounds(200, 200, 400, y + 48, true);
}

void MapProperties::onOk(SmartWin::WidgetButton*) {
    bool changed = false;
    std::vector<std::string> values;
    // Every header item gets a value, in order. An item past the last box keeps its current value
    // and never counts as changed.
    for (std::size_t i = 0; i < state->document.header().size(); ++i) {
        const LevelInfoItem& item = state->document.header()[i];
        if (i >= boxes.size()) {
            values.push_back(item.value);
            continue;
        }
        const std::string text = boxes[i]->getText();
        // Pasted text can still hold breaks; only multiline items may keep them.
        values.push_back(item.kind == LevelInfoItem::Multiline ? text : withoutLineBreaks(text));
        // The comparison uses the cleaned text, so a pasted break that only restores the old value
        // makes no history step.
        changed = changed || values.back() != item.value;
    }
    // A changed header is an edit like a placed block, one step of the history: New, Open and
    // Exit must ask, and Undo takes it back.
    if (changed) {
        state->document.run(std::make_unique<HeaderChange>(state->document, std::move(values)));
    }
    close(false);
}

void MapProperties::onCancel(SmartWin::WidgetButton*) {
    close(false);
}

bool MapProperties::onTabKey(TextBox*, int virtualKey) {
    if (virtualKey != VK_TAB || boxes.empty())
        return false;
    // When the focus is in none of the boxes, position stays 0, so Tab goes to the second box and
    // Shift+Tab wraps to the last.
    const HWND focus = GetFocus();
    int position = 0;
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        if (boxes[i]->handle() == focus) {
            position = static_cast<int>(i);
            break;
        }
    }
    position += SmartWin::shiftDown() ? -1 : 1;
    const int count = static_cast<int>(boxes.size());
    if (position < 0)
        position = count - 1;
    else if (position >= count)
        position = 0;
    boxes[static_cast<std::size_t>(position)]->setFocus();
    return false;
}

bool MapProperties::numericKeyFilter(TextBox*, int character) {
    // Returns true, dropping the character, whenever numberCharRejected refuses it.
    return numberCharRejected(static_cast<unsigned>(character));
}

// Tab only moves the focus (onTabKey): its character, typed into a value, would end up in the
// level file.
bool MapProperties::lineKeyFilter(TextBox*, int character) {
    return isLineBreak(static_cast<unsigned>(character)) || character == '\t';
}

bool MapProperties::multilineKeyFilter(TextBox*, int character) {
    // Line breaks stay allowed here; only the tab character is refused.
    return character == '\t';
}
