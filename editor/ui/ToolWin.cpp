#include "editor/ui/ToolWin.h"

#include "editor/document/AttributeDefinitions.h"
#include "editor/framework/CEngineState.h"
#include "editor/framework/CWorld.h"
#include "editor/framework/DataPath.h"
#include "editor/ui/showError.h"
#include "editor/ui/BrushInfo.h"
#include "editor/ui/MainWinClass.h"

#include <algorithm>

namespace {

struct ToolButton {
    unsigned commandId;  // the value the button stores in "mode"
    int image;           // index into the tool strips
    const char* tooltip;
};

constexpr ToolButton kToolButtons[] = {{2, 1, "Select"}, {1, 2, "Erase"}, {0, 5, "Draw"}};

// A list of 16 x 16 tool images cut from a strip; empty when the strip could not be read.
std::shared_ptr<SmartWin::ImageList> toolImages(const std::shared_ptr<SmartWin::Bitmap>& strip,
                                                const std::shared_ptr<SmartWin::Bitmap>& mask) {
    auto list = std::make_shared<SmartWin::ImageList>(16, 16, ILC_COLOR24 | ILC_MASK);
    if (strip && strip->handle())
        list->add(strip->handle(), mask ? mask->handle() : nullptr);
    return list;
}

}  // namespace

ToolWin::ToolWin(SmartWin::Widget* parent, MainWinClass* owner)
    : WidgetFactory(parent), mainWindow(owner), world(CWorld::instance()), state(CEngineState::instance()) {}

void ToolWin::build() {
    createWindow(defaultSettings());
    setClientEdge(true);
    setSizedHandler(&ToolWin::onSized);
    // A click on the panel itself, between its controls, leaves the keys with the level.
    setLeftMouseDownHandler(&ToolWin::onClicked);
    brushPanel = nullptr;

    // The image lists keep their own copies; the loaded strips go when this build ends.
    auto normal = SmartWin::Bitmap::fromFile(dataPath("images/toolbar_d.bmp"));
    auto hot = SmartWin::Bitmap::fromFile(dataPath("images/toolbar.bmp"));
    auto mask = SmartWin::Bitmap::fromFile(dataPath("images/toolbar_mask.bmp"));

    toolbar = createToolbar();
    toolbar->changeStyle(TBSTYLE_LIST, true);
    toolbar->setButtonDimensions(16, 16);
    toolbar->setImageList(toolImages(normal, mask));
    toolbar->setHoverImageList(toolImages(hot, mask));
    for (const ToolButton& button : kToolButtons)
        toolbar->appendButton(button.commandId, button.image, "", button.tooltip, true,
                              &ToolWin::onToolButton);
    // The tool in use shows pressed from the start (Draw).
    toolbar->checkButton(static_cast<unsigned>(state->variables.get("mode")->value), true);
    toolbar->refreshPosition();

    SmartWin::WidgetStatic* separator = createStatic();
    separator->setStaticEdge(true);
    separator->setBounds(0, 44, 200, 2, true);

    tabSheet = createTabSheet();
    // A click on a tab, even the current one, leaves the keys with the level.
    tabSheet->changeStyle(TCS_FOCUSNEVER, true);
    tabSheet->setBounds(0, 48, 200, 100, true);
    tabSheet->setSelectionChangedHandler(&ToolWin::onTabChanged);

    loadBrushSets();
}

void ToolWin::loadBrushSets() {
    const std::string path = dataPath("attrs.xml");
    loadAttributeDefinitions(*state, path);
    if (state->brushSets.count() == 0)
        showError("No block types could be read from " + path +
                  ": the file is missing, unreadable or holds no \"block\" element. Nothing can be placed.");
    for (unsigned i = 0; i < state->brushSets.count(); ++i)
        tabSheet->insertTab(state->brushSets.at(i).name, static_cast<int>(i));
    tabSheet->selectIndex(0);
    onTabChanged(tabSheet);
}

void ToolWin::onToolButton(SmartWin::WidgetToolbar*, unsigned commandId) {
    state->variables.get("mode")->value = static_cast<std::int32_t>(commandId);
    // The brush panel shows the selection's values with the Select tool, else the brush's.
    if (brushPanel)
        brushPanel->showSelection();
    focusView();
}

void ToolWin::onClicked(const SmartWin::MouseEventInfo&) {
    focusView();
}

void ToolWin::focusView() {
    SetFocus(mainWindow->handle());
}

void ToolWin::onTabChanged(SmartWin::WidgetTabSheet* tabs) {
    const int index = tabs->selectedIndex();
    // Without block types there is nothing to choose: no brush panel, the default cell size.
    if (state->brushSets.count() == 0) {
        state->variables.get("snapX")->value = 50;
        state->variables.get("snapY")->value = 50;
        focusView();
        return;
    }
    state->brushSets.setCurrent(static_cast<std::uint32_t>(index));
    state->variables.get("snapX")->value = state->brushSets.currentSet().snapX;
    state->variables.get("snapY")->value = state->brushSets.currentSet().snapY;
    if (brushPanel)
        brushPanel->close(false);  // the kit destroys and deletes it before this returns
    brushPanel = new BrushInfo(this);
    brushPanel->build();
    placeBrushPanel();
    focusView();
}

void ToolWin::placeBrushPanel() {
    if (!brushPanel)
        return;
    RECT client{};
    GetClientRect(handle(), &client);
    brushPanel->setBounds(0, 70, client.right - client.left,
                          std::max(0, static_cast<int>(client.bottom - client.top) - 70), true);
}

void ToolWin::onSized(const SmartWin::SizeEventInfo&) {
    toolbar->refreshPosition();
    placeBrushPanel();
}
