// A font handle kept alive by every widget that uses it.
#pragma once

#include "platform/win32/win32.h"

#include <memory>

namespace SmartWin {

class Font {
public:
    Font(HFONT handle, bool owned) : handle_(handle), owned_(owned) {}
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;
    HFONT handle() const { return handle_; }

    // A new font object for the system's stock GUI font; throws when the system has none.
    static std::shared_ptr<Font> stockGuiFont();

private:
    HFONT handle_;
    bool owned_;
};

}  // namespace SmartWin
