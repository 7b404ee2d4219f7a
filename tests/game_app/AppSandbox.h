#pragma once

#include <string>

// A run folder for the real application: <dir>/bin holds copies of plugins.cfg and resources.cfg
// from build/bin and a prepared ogre.cfg, <dir>/data links to build/data, and the process works in
// <dir>/bin while the sandbox lives, so the game reads "../data" as it does in build/bin and writes
// its ogre.cfg and Ogre.log there, not over the player's files.
class AppSandbox {
public:
    explicit AppSandbox(const std::string& name);
    ~AppSandbox();

    const std::string& binDir() const { return bin; }
    void removeFile(const std::string& name) const;

private:
    std::string root;
    std::string bin;
    std::string previousDir;
};

// Sends an X key press and release of the given key symbol to a window, as the X server would.
void sendKey(unsigned long window, unsigned long keysym);
// Asks the window to close, as the window manager's close box does.
void sendCloseRequest(unsigned long window);
// Gives the window a new size, as a window manager does when the player drags its border.
void resizeWindow(unsigned long window, unsigned int width, unsigned int height);
