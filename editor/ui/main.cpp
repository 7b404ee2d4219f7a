// The editor program: real windows through the FLTK backend, then the GUI kit's process entry
// around the editor's own entry.
#include "editor/ui/EditorIcons.h"
#include "editor/ui/runEditor.h"
#include "platform/fltk/FltkBackend.h"

#include <FL/Fl_RGB_Image.H>
#include <FL/Fl_Window.H>

#include <memory>
#include <vector>

namespace {

// The editor's icon group at every size, handed to the window system for the program's windows.
// The pixels stay alive for the whole run.
void useEditorIcon()
{
    static std::vector<std::vector<std::uint8_t>> pixels;
    static std::vector<std::unique_ptr<Fl_RGB_Image>> images;
    std::vector<const Fl_RGB_Image*> list;
    for (int size : kIconSizes) {
        pixels.push_back(iconPixels(kEditorIconGroup, size));
        images.push_back(std::make_unique<Fl_RGB_Image>(pixels.back().data(), size, size, 4));
        list.push_back(images.back().get());
    }
    Fl_Window::default_icons(list.data(), static_cast<int>(list.size()));
}

}  // namespace

int main(int argc, char** argv)
{
    useEditorIcon();
    win32fltk::FltkBackend backend;  // shows the windows, dialogs and OpenGL contexts for the whole run
    return SmartWin::Application::main(argc, argv, runEditor);
}
