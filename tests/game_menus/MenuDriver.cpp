/*
 * Drives the running application as a player would, by calling its own mouse and key callbacks
 * with OIS events built here. It also prepares test files: the text of a small level and a sandbox
 * data folder. Pointer moves are sent as relative motion from where the GUI cursor is now, so each
 * call lands on the asked point whatever came before. separateProfiles rebuilds the data folder
 * and is called before the application is made.
 */
#include "tests/game_menus/MenuDriver.h"

#include "game/app/GameApplication.h"
#include "game/gui/GuiSystem.h"
#include "game/screens/ScreenOverlays.h"

#include <cstdlib>
#include <dirent.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace menudriver {

void pointAt(GameApplication& app, float frameX, float frameY, int frameWidth, int frameHeight) {
    const ScreenOverlays::FrameOrigin frame = ScreenOverlays::centredFrame(frameWidth, frameHeight);
    GuiSystem* gui = GuiSystem::instance();
    OIS::MouseState state;
    // OIS events carry only deltas, so the move is the target minus the GUI's current cursor: with
    // frame.left 112, frameX 180 and the cursor at 250, rel is 42.
    state.X.rel = static_cast<int>(frame.left + frameX - gui->getMouseX());
    state.Y.rel = static_cast<int>(frame.top + frameY - gui->getMouseY());
    app.mouseMoved(OIS::MouseEvent(nullptr, state));
}

void click(GameApplication& app) {
    OIS::MouseState state;
    // A press with the left button bit set, then a release with it clear, makes one full click.
    state.buttons = 1;
    app.mousePressed(OIS::MouseEvent(nullptr, state), OIS::MB_Left);
    state.buttons = 0;
    app.mouseReleased(OIS::MouseEvent(nullptr, state), OIS::MB_Left);
}

void press(GameApplication& app, OIS::KeyCode key) {
    // Each key is pressed and released at once, so no key is left held for the next step.
    app.keyPressed(OIS::KeyEvent(nullptr, key, 0));
    app.keyReleased(OIS::KeyEvent(nullptr, key, 0));
}

std::string walkToPortalLevel(const std::string& moreBlocks) {
    return "levelName: Walk\r\nmedalTime: 60\r\nmusic: level_meadow.ogg\r\nenvironment: EarthDay\r\nrain: "
           "0\r\n"
           "startingAmmoEasy: 3\r\nstartingAmmoMedium: 3\r\nstartingAmmoHard: 3\r\nblocks:\r\n"
           "0 1 0 0\r\n0 1 1 4\r\n0 1 2 1\r\n0 0 0 4\r\n0 2 0 4\r\n0 0 1 4\r\n0 2 1 4\r\n" +
           moreBlocks;
}

std::string separateProfiles(const std::string& sandboxBin) {
    const std::string root = sandboxBin + "/..";
    const std::string data = root + "/data";
    const std::string buildData = std::string(KORV_BINARY_DIR) + "/data";
    // unlink cannot remove a real folder, so the existing data entry must be a link or a file; a
    // fresh folder then takes its place.
    if (unlink(data.c_str()) != 0 || mkdir(data.c_str(), 0755) != 0)
        throw std::runtime_error("cannot make a data folder in " + root);
    DIR* dir = opendir(buildData.c_str());
    if (!dir)
        throw std::runtime_error("cannot read " + buildData);
    while (dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        // profiles and levels are passed over so they can be real folders here instead of links
        // into the build tree.
        if (name == "." || name == ".." || name == "profiles" || name == "levels")
            continue;
        if (symlink((buildData + "/" + name).c_str(), (data + "/" + name).c_str()) != 0)
            throw std::runtime_error("cannot link " + name);
    }
    closedir(dir);
    // The menus are tested on a small campaign of their own, so the real campaign can grow freely.
    const std::string levels = buildData + "/levels";
    if (mkdir((data + "/levels").c_str(), 0755) != 0 ||
        symlink((levels + "/fixtures/menu_campaign").c_str(), (data + "/levels/Campaign").c_str()) != 0 ||
        symlink((levels + "/fixtures").c_str(), (data + "/levels/fixtures").c_str()) != 0)
        throw std::runtime_error("cannot make the levels folder in " + root);
    mkdir((data + "/profiles").c_str(), 0755);
    mkdir((root + "/UserCreated").c_str(), 0755);
    // Only the path is returned; the profile file itself is not created here.
    return data + "/profiles/Default.profile";
}

}  // namespace menudriver
