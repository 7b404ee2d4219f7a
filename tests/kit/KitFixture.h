// Window classes shaped like the editor's, and a fixture that leaves no window behind.
#pragma once

#include "editor/ui/kit/Application.h"
#include "editor/ui/kit/WidgetFactory.h"
#include "platform/win32/win32.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kittest {

// What happened, in order (handlers and destructors append to it).
inline std::vector<std::string>& journal() {
    // A single list shared by every test in the process; SetUp clears it, so each test sees only
    // its own entries, in the order handlers and destructors ran.
    static std::vector<std::string> entries;
    return entries;
}

class MainWin : public SmartWin::WidgetFactory<SmartWin::WidgetWindow> {
public:
    MainWin() = default;
    ~MainWin() override { journal().push_back("~MainWin"); }
    void build() { createWindow(defaultSettings()); }
    void onSized(const SmartWin::SizeEventInfo& info) {
        journal().push_back("MainWin size " + std::to_string(info.width) + "x" + std::to_string(info.height));
    }
    void onFocus() { journal().push_back("MainWin focus"); }
    bool onKey(int vk) {
        journal().push_back("MainWin key " + std::to_string(vk));
        return vk == VK_ESCAPE;
    }
    // Flips the item's tick and records the state it had before: a clear item 8 is logged as "menu
    // 8 was clear" and left ticked.
    void onMenu(std::shared_ptr<SmartWin::WidgetMenu> menu, unsigned id) {
        const bool ticked = menu->getCheckedState(id);
        menu->checkItem(id, !ticked);
        journal().push_back("menu " + std::to_string(id) + (ticked ? " was ticked" : " was clear"));
    }
};

class Panel : public SmartWin::WidgetFactory<SmartWin::WidgetChildWindow> {
public:
    // The name prefixes every entry, so two panels with different names can be told apart in the
    // journal, destructors included ("~Panel" by default).
    explicit Panel(SmartWin::Widget* parent, std::string name = "Panel")
        : WidgetFactory(parent), name_(std::move(name)) {}
    ~Panel() override { journal().push_back("~" + name_); }
    void build() { createWindow(defaultSettings()); }
    void onButton(SmartWin::WidgetButton*) { journal().push_back(name_ + " clicked"); }
    void onTool(SmartWin::WidgetToolbar*, unsigned id) {
        journal().push_back(name_ + " tool " + std::to_string(id));
    }
    void onTab(SmartWin::WidgetTabSheet* tabs) {
        journal().push_back(name_ + " tab " + std::to_string(tabs->selectedIndex()));
    }
    void onChoice(SmartWin::WidgetComboBox* combo) {
        journal().push_back(name_ + " choice " + std::to_string(combo->selectedIndex()));
    }
    // Answers true for anything that is neither a digit nor backspace: 'a' gives true, while '5'
    // and '\b' give false.
    bool digitsOnly(SmartWin::WidgetRichTextBox*, int c) { return !(c >= '0' && c <= '9') && c != '\b'; }
    bool passKey(SmartWin::WidgetRichTextBox*, int vk) {
        journal().push_back(name_ + " keydown " + std::to_string(vk));
        // Records the key and answers false for every key.
        return false;
    }
    void onUpdate(SmartWin::WidgetRichTextBox* box) {
        journal().push_back(name_ + " update " + box->getText());
    }
    // Closes the box it handles yet asks for the box's default processing.
    bool destroysBox(SmartWin::WidgetRichTextBox* box, int) {
        DestroyWindow(box->handle());
        return false;
    }

private:
    std::string name_;
};

// The heartbeat kind of window, like the level view.
class View : public SmartWin::WidgetFactory<SmartWin::WidgetChildWindow>, public SmartWin::HeartBeat {
public:
    explicit View(SmartWin::Widget* parent) : WidgetFactory(parent) {}
    ~View() override { journal().push_back("~View"); }
    void build() {
        SmartWin::CreationSettings s = defaultSettings();
        // The clipping bits are added to the defaults; onCreated logs the style as a decimal
        // number, so a test can check those bits reached creation.
        s.style |= WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
        // Set before createWindow so the handler is in place when creation reports.
        setCreatedHandler(&View::onCreated);
        createWindow(s);
    }
    void onCreated(const SmartWin::CreationSettings& s) {
        journal().push_back("View created " + std::to_string(s.style));
    }
    bool onClosing() {
        journal().push_back("View closing");
        return true;
    }
    void onMouse(const SmartWin::MouseEventInfo& m) { mouse.push_back(m); }
    // The count goes up before the callback, so the first tick passes 1; with no callback set,
    // only the count changes.
    void tick() override {
        ++ticks;
        if (onTick)
            onTick(ticks);
    }
    int ticks = 0;
    std::function<void(int)> onTick;
    // Every mouse event the view got, in arrival order.
    std::vector<SmartWin::MouseEventInfo> mouse;
};

// Top-level window owned by the main window, like the Level Properties window.
class Owned : public SmartWin::WidgetFactory<SmartWin::WidgetWindow> {
public:
    explicit Owned(SmartWin::Widget* owner) : WidgetFactory(owner) {}
    ~Owned() override { journal().push_back("~Owned"); }
    void build() { createWindow(defaultSettings()); }
};

class KitTest : public ::testing::Test {
protected:
    void SetUp() override {
        journal().clear();
        // Any dialog the test has not scripted fails the test and shows its caption and text.
        dialogs.onUnexpected = [](const win32::DialogCall& call) {
            ADD_FAILURE() << "unexpected dialog \"" << call.caption << "\": " << call.text;
        };
    }
    void TearDown() override {
        // Resetting the window system comes first; the widget list must then be empty, so a test
        // that leaves windows open fails here.
        win32::resetWindowSystem();
        EXPECT_TRUE(SmartWin::Application::instance().widgets().empty());
    }
    // Takes and dispatches every queued message, as the message loop does.
    static void pump() {
        MSG msg;
        // At most 1000 messages per call, so a handler that keeps posting messages cannot hold the
        // test forever.
        for (int guard = 0; guard < 1000 && PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE); ++guard) {
            if (msg.message == WM_QUIT) {
                // WM_QUIT is posted again rather than dispatched, and the rest of the queue is
                // left, so the test can still find the quit and its code.
                PostQuitMessage(static_cast<int>(msg.wParam));  // leave it for the test to see
                return;
            }
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }
    static bool journalHas(const std::string& entry) {
        // Exact match only; the entry's position does not matter.
        for (const std::string& e : journal())
            if (e == entry)
                return true;
        return false;
    }
    win32::ScriptedDialogs dialogs;
};

}  // namespace kittest
