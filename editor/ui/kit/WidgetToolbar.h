// Toolbar ("ToolbarWindow32"): buttons with images, text and tooltips; a click reaches the owner's
// handler with the toolbar and the button's command id.
#pragma once

#include "editor/ui/kit/ImageList.h"
#include "editor/ui/kit/MessageMapControl.h"

#include <map>
#include <memory>
#include <set>

namespace SmartWin {

class WidgetToolbar : public MessageMapControl {
public:
    explicit WidgetToolbar(Widget* owner) : MessageMapControl(owner) {}
    // "ToolbarWindow32", 0x50000521, extended style 0x8, no font.
    static const CreationSettings& defaultSettings();
    void create(const CreationSettings& settings) override;

    // Throws "Error while trying to set toolbar button size..." when refused.
    void setButtonDimensions(int width, int height);
    // Every button this wide, whatever its label (TB_SETBUTTONWIDTH): a grid of one column width.
    void setButtonWidth(int width);
    void setImageList(std::shared_ptr<ImageList> list);
    void setHoverImageList(std::shared_ptr<ImageList> list);
    // Throws on a duplicate command id or when the control refuses the button.
    template <class T>
    void appendButton(unsigned id, int image, const std::string& text, const std::string& tooltip,
                      bool checkGroup, void (T::*handler)(WidgetToolbar*, unsigned)) {
        addButton(id, image, text, tooltip, checkGroup);
        subscribe(MessageKey{WM_COMMAND, id}, [handler](Widget& w, const Message& m) {
            (handlerTarget<T>(w).*handler)(static_cast<WidgetToolbar*>(&w), static_cast<unsigned>(m.wParam));
            return Outcome{0, false};
        });
    }
    // Shows the button of the command id pressed (a check-group button: the one chosen) or not.
    void checkButton(unsigned id, bool checked);
    // Lets the toolbar place itself across the top of its parent again.
    void refreshPosition();

protected:
    bool answerFirst(const Message& m, LRESULT& result) override;
    bool keysOnWholeCommand() const override { return true; }

private:
    void addButton(unsigned id, int image, const std::string& text, const std::string& tooltip,
                   bool checkGroup);

    std::map<unsigned, std::string> tooltips_;
    std::set<unsigned> ids_;
    std::shared_ptr<ImageList> images_;
    std::shared_ptr<ImageList> hoverImages_;
};

}  // namespace SmartWin
