// The tool panel: the 200-pixel child window on the right of the main window. From the top: the
// Select, Erase and Draw buttons (they set the view's tool, "mode"), a separator, one tab per
// block type of attrs.xml, and the brush panel of the selected type.
#pragma once

#include "editor/ui/kit/Application.h"
#include "editor/ui/kit/WidgetFactory.h"

class BrushInfo;
class CEngineState;
class CWorld;
class MainWinClass;

class ToolWin : public SmartWin::WidgetFactory<SmartWin::WidgetChildWindow> {
public:
    // The main window passes itself as both arguments.
    ToolWin(SmartWin::Widget* parent, MainWinClass* mainWindow);
    ~ToolWin() override = default;

    // Creates the panel and its controls and loads attrs.xml into one tab per block type.
    void build();

    void onToolButton(SmartWin::WidgetToolbar* toolbar, unsigned commandId);
    void onTabChanged(SmartWin::WidgetTabSheet* tabs);
    void onSized(const SmartWin::SizeEventInfo& size);
    void onClicked(const SmartWin::MouseEventInfo& mouse);

    // The keys go to the level again after a click in the panel.
    void focusView();

    BrushInfo* currentBrushPanel() const { return brushPanel; }
    SmartWin::WidgetTabSheet* tabs() const { return tabSheet; }
    SmartWin::WidgetToolbar* tools() const { return toolbar; }

private:
    void loadBrushSets();
    void placeBrushPanel();

    BrushInfo* brushPanel = nullptr;
    SmartWin::WidgetTabSheet* tabSheet = nullptr;
    SmartWin::WidgetToolbar* toolbar = nullptr;
    MainWinClass* mainWindow;
    CWorld* world;
    CEngineState* state;
};
