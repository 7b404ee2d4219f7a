// The editor program: the GUI kit's process entry around the editor's own entry.
#include "editor/ui/runEditor.h"

int main(int argc, char** argv)
{
    return SmartWin::Application::main(argc, argv, runEditor);
}
