/*
 * Builds and shows the common dialogs. File dialogs collect filter pairs into one NUL-separated
 * text, and showDialog fills the native structure, picks the open or save call by the mode fixed
 * at construction and returns the path. The colour dialog reads and writes one static record, so
 * the last colour and the custom colours carry from one dialog to the next.
 */
#include "editor/ui/kit/Dialogs.h"

#include "editor/ui/kit/Application.h"
#include "editor/ui/kit/xCeption.h"

namespace SmartWin {

// addFilter("Text", "*.txt") then ("All", "*.*") gives Text\0*.txt\0All\0*.*\0.
void WidgetFileDialog::addFilter(const std::string& name, const std::string& pattern) {
    filter_ += name;
    filter_ += '\0';
    filter_ += pattern;
    filter_ += '\0';
    ++pairs_;
}

void WidgetFileDialog::activeFilter(unsigned index) {
    if (index >= pairs_)
        throw xCeption("Tried to set active filter to more than number of filters in filter...");
    activeFilter_ = index;
}

std::string WidgetFileDialog::showDialog() {
    std::vector<char> file(32768, '\0');
    // The native list ends with a second NUL; it is added only here, so filter_ stays open to
    // further pairs.
    const std::string filter = filter_ + '\0';
    OPENFILENAMEA ofn{};
    ofn.lStructSize = OPENFILENAME_SIZE_VERSION_400A;
    ofn.hwndOwner = owner_ ? owner_->handle() : nullptr;
    ofn.hInstance = Application::instance().getAppHandle();
    ofn.lpstrFilter = filter.c_str();
    // The native index is 1-based: activeFilter(0) selects the first pair as index 1.
    ofn.nFilterIndex = activeFilter_ + 1;
    ofn.lpstrFile = file.data();
    ofn.nMaxFile = static_cast<DWORD>(file.size());
    ofn.lpstrInitialDir = initialDirectory_.c_str();
    ofn.Flags = save_ ? OFN_OVERWRITEPROMPT : OFN_FILEMUSTEXIST;
    const BOOL ok = save_ ? GetSaveFileNameA(&ofn) : GetOpenFileNameA(&ofn);
    // The path is read up to its first NUL; cancel or failure gives the empty text.
    return ok ? std::string(file.data()) : std::string();
}

WidgetChooseColor::ColorParams& WidgetChooseColor::record() {
    // Initialised once per run; every showDialog works on this object.
    static ColorParams params{
        0x0000FFFF,
        {0x00000000, 0x33333333, 0x66666666, 0x99999999, 0xCCCCCCCC, 0xFFFFFFFF, 0x0000FFFF, 0x000000FF,
         0x0000FF00, 0x00FF0000, 0x00FFFF00, 0x00FF00FF, 0x002244BB, 0x0000CC99, 0x00AA7700, 0x00997755},
        false};
    return params;
}

WidgetChooseColor::ColorParams WidgetChooseColor::showDialog() {
    ColorParams& params = record();
    CHOOSECOLORA cc{};
    cc.lStructSize = sizeof cc;
    cc.hwndOwner = owner_ ? owner_->handle() : nullptr;
    cc.rgbResult = params.color;
    // The dialog reads and updates the sixteen custom colours in the record itself.
    cc.lpCustColors = params.customColors;
    cc.Flags = CC_RGBINIT | CC_ANYCOLOR;
    params.userPressedOk = ChooseColorA(&cc) == 1;
    if (params.userPressedOk)
        params.color = cc.rgbResult;
    return params;
}

int WidgetMessageBox::show(const std::string& text, const std::string& caption, UINT buttons, UINT icon) {
    return MessageBoxA(owner_ ? owner_->handle() : nullptr, text.c_str(), caption.c_str(), buttons | icon);
}

}  // namespace SmartWin
