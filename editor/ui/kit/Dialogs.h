// The common dialogs, each made for one use with its owner window: open file, save file, colour
// (with one colour record shared by the whole run) and the message box.
#pragma once

#include "editor/ui/kit/Widget.h"

#include <string>
#include <vector>

namespace SmartWin {

class WidgetFileDialog {
public:
    void addFilter(const std::string& name, const std::string& pattern);
    // 0-based; throws when there is no such filter pair.
    void activeFilter(unsigned index);
    void setInitialDirectory(const std::string& directory) { initialDirectory_ = directory; }
    // The chosen full path, or an empty text when cancelled.
    std::string showDialog();

protected:
    WidgetFileDialog(Widget* owner, bool save) : owner_(owner), save_(save) {}

private:
    Widget* owner_;
    bool save_;
    std::string filter_;  // every name and pattern followed by a NUL
    unsigned pairs_ = 0;
    unsigned activeFilter_ = 0;
    std::string initialDirectory_;
};

// Open file: the file must exist.
class WidgetLoadFile : public WidgetFileDialog {
public:
    explicit WidgetLoadFile(Widget* owner) : WidgetFileDialog(owner, false) {}
};

// Save file: asks before an existing file is replaced.
class WidgetSaveFile : public WidgetFileDialog {
public:
    explicit WidgetSaveFile(Widget* owner) : WidgetFileDialog(owner, true) {}
};

class WidgetChooseColor {
public:
    // The record every colour dialog of the run shares.
    struct ColorParams {
        COLORREF color;
        COLORREF customColors[16];
        bool userPressedOk;
    };
    explicit WidgetChooseColor(Widget* owner) : owner_(owner) {}
    // Opens on the record's colour; OK stores the chosen one. Returns a copy of the record.
    ColorParams showDialog();
    static ColorParams& record();

private:
    Widget* owner_;
};

class WidgetMessageBox {
public:
    explicit WidgetMessageBox(Widget* owner) : owner_(owner) {}
    // Returns the button pressed (IDOK, IDYES, IDNO ...).
    int show(const std::string& text, const std::string& caption, UINT buttons, UINT icon);

private:
    Widget* owner_;
};

}  // namespace SmartWin
