// The brush panel: the lower part of the tool panel, showing the current block type and setting
// the values the next placed block receives (the engine state's brush). While the Select tool is in
// use and blocks of the type are selected it shows the values they share instead (a list or box
// left empty where they differ), and a change goes to all of them as one step of the history, the
// brush kept as it was; with Draw or Erase it shows and sets the brush, whatever is selected.
// Image mode shows one 50 x 50 picture button per choice of the first attribute; list mode one row
// per attribute (label plus number box, text box or drop-down list). Both end in a "Select
// similar" button, which selects the blocks of the type with the values shown.
#pragma once

#include "editor/document/EditHistory.h"
#include "editor/document/LevelRecords.h"
#include "editor/ui/kit/Application.h"
#include "editor/ui/kit/WidgetFactory.h"

#include <optional>
#include <vector>

class CEngineState;
class CWorld;
class SelectionEnt;

struct BrushRow {
    SmartWin::WidgetComboBox* comboBox = nullptr;    // choice rows
    SmartWin::WidgetRichTextBox* textBox = nullptr;  // number and text rows
    int attributeIndex = 0;
};

class BrushInfo : public SmartWin::WidgetFactory<SmartWin::WidgetChildWindow> {
public:
    using ComboBox = SmartWin::WidgetComboBox;
    using TextBox = SmartWin::WidgetRichTextBox;
    using Toolbar = SmartWin::WidgetToolbar;

    explicit BrushInfo(SmartWin::Widget* parent);
    ~BrushInfo() override = default;

    // Creates the panel for the current block type and resets the brush from its definitions.
    void build();

    void onBrushButton(Toolbar* toolbar, unsigned commandId);
    void onChoiceChanged(ComboBox* comboBox);
    // A list closed, picked from or not: the keys go back to the level, so an arrow meant for
    // the view never changes the closed list.
    void onChoiceClosed(ComboBox* comboBox);
    void onValueChanged(TextBox* textBox);
    void onSelectSimilar(SmartWin::WidgetButton* button);
    bool numberCharFilter(TextBox* textBox, int character);
    bool textCharFilter(TextBox* textBox, int character);
    bool onFieldKey(TextBox* textBox, int virtualKey);
    // A click on the panel between its controls.
    void onClicked(const SmartWin::MouseEventInfo& mouse);
    void onSized(const SmartWin::SizeEventInfo& size);

    // Shows the selected blocks' values, or the brush's when no block of the type is selected.
    void showSelection();

    // Which form the panel takes: list mode in turbo mode or for a block type shown in full.
    static bool listMode(bool turbo, bool fullDisplay) { return turbo || fullDisplay; }

    const std::vector<BrushRow>& attributeRows() const { return rows; }
    Toolbar* imageButtons() const { return imageToolbar; }

private:
    // The selection the panel edits: the editing entity while the Select tool is in use and
    // blocks of the current type are selected; else null, and the panel is the brush's.
    SelectionEnt* editedSelection() const;
    // The values the panel shows: the selected blocks' shared ones, or the brush's.
    std::vector<std::optional<AttrValue>> shownValues() const;
    void giveKeysToLevel();
    void buildImageMode();
    void buildListMode();
    // The Select similar button, placed by each form of the panel.
    void createSelectSimilar();
    void refreshCursor();
    // The value goes to the selected blocks of the type as one step (a box typed in makes one
    // step of all its keys), or to the brush when none of the type is selected; true when it went
    // to the brush.
    bool apply(std::size_t attribute, const AttrValue& value, TextBox* typedIn = nullptr);

    SmartWin::WidgetStatic* separator = nullptr;
    CEngineState* state;
    CWorld* world;
    std::vector<BrushRow> rows;
    Toolbar* imageToolbar = nullptr;
    SmartWin::WidgetButton* similarButton = nullptr;
    // Set while the panel shows values, whose boxes then report no edits of the designer's.
    bool showing = false;
    // The box last typed in and the step its keys make.
    TextBox* typing = nullptr;
    EditHistory::StepId typingStep = 0;
    unsigned shownVersion = 0;
};
