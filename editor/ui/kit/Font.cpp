/*
 * Frees the handle only when owned; the stock GUI font is wrapped unowned, so its system object is
 * never deleted.
 */
#include "editor/ui/kit/Font.h"

#include "editor/ui/kit/xCeption.h"

namespace SmartWin {

Font::~Font() {
    if (owned_ && handle_)
        DeleteObject(handle_);
}

std::shared_ptr<Font> Font::stockGuiFont() {
    HFONT font = GetStockObject(DEFAULT_GUI_FONT);
    if (!font)
        throw xCeption("Couldn't create font");
    return std::make_shared<Font>(font, false);
}

}  // namespace SmartWin
