/*
 * Creates rich edit boxes. The first creation for a given owner class loads the rich-edit library
 * through a loader kept for that class. The box is then created with its class name forced, and
 * its background colour, scroll-bar styles and event mask are set from the settings. The defaults
 * are built once as a white multi-line box whose scroll bars are switched off after creation.
 */
#include "editor/ui/kit/WidgetRichTextBox.h"

#include "editor/ui/kit/LibraryLoader.h"
#include "editor/ui/kit/WidgetButton.h"

#include <map>
#include <memory>
#include <typeindex>

namespace SmartWin {

namespace {
// One loader per owner class; it counts as loaded only after a successful load.
LibraryLoader& loaderFor(const std::type_index& ownerClass) {
    static std::map<std::type_index, std::unique_ptr<LibraryLoader>> loaders;
    // operator[] adds an empty slot for a class not seen before, which is then filled, so each
    // class keeps one loader for the rest of the process.
    auto& slot = loaders[ownerClass];
    if (!slot)
        slot = std::make_unique<LibraryLoader>();
    return *slot;
}
}  // namespace

const CreationSettings& WidgetRichTextBox::defaultSettings() {
    static const CreationSettings defaults = [] {
        CreationSettings s = controlDefaults("RichEdit20A", WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL |
                                                                WS_HSCROLL | ES_MULTILINE | ES_AUTOVSCROLL |
                                                                ES_AUTOHSCROLL | ES_WANTRETURN);
        s.backgroundColour = RGB(255, 255, 255);
        s.horizontalScrollBar = false;
        s.verticalScrollBar = false;
        return s;
    }();
    return defaults;
}

void WidgetRichTextBox::create(const CreationSettings& settings) {
    // typeid on the dereferenced owner gives its dynamic class, so all owners of one class share a
    // loader and the library is loaded once for them.
    LibraryLoader& loader = loaderFor(std::type_index(typeid(*getParent())));
    if (!loader.isLoaded())
        loader.load("riched20.dll");
    CreationSettings withClass = settings;
    // The class name is overwritten whatever the caller passed, so custom settings still make a
    // rich edit box.
    withClass.className = "RichEdit20A";
    MessageMapControl::create(withClass);
    SendMessageA(handle(), EM_SETBKGNDCOLOR, 0, static_cast<LPARAM>(settings.backgroundColour));
    setHorizontalScrollBar(settings.horizontalScrollBar);
    setVerticalScrollBar(settings.verticalScrollBar);
    // The current mask is read and ENM_UPDATE is ORed in, so any notifications already on stay on;
    // without ENM_UPDATE the box sends no EN_UPDATE to setUpdateHandler.
    const LRESULT mask = SendMessageA(handle(), EM_GETEVENTMASK, 0, 0);
    SendMessageA(handle(), EM_SETEVENTMASK, 0, mask | ENM_UPDATE);
}

}  // namespace SmartWin
