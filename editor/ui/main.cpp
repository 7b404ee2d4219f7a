// The editor program: real windows through the FLTK backend, then the GUI kit's process entry
// around the editor's own entry.
#include "editor/ui/runEditor.h"
#include "platform/fltk/FltkBackend.h"

int main(int argc, char** argv)
{
    win32fltk::FltkBackend backend;  // shows the windows, dialogs and OpenGL contexts for the whole run
    return SmartWin::Application::main(argc, argv, runEditor);
}
