#pragma once

#include <OIS.h>

#include <string>

class GameApplication;

// Scripted input for the real application: pointer moves, clicks and keys go through the
// application's own input callbacks, exactly where OIS would deliver them.
namespace menudriver {

// Moves the cursor to a point of a frame of the given size centred in the viewport.
void pointAt(GameApplication& app, float frameX, float frameY, int frameWidth = 800, int frameHeight = 600);
void click(GameApplication& app);
void press(GameApplication& app, OIS::KeyCode key);

// The text of a small level: the player starts on column 1, walks forwards (W) over one ground cell
// and into the exit portal, a gate two cells ahead; there is no corn and no demon, so the portal is
// open from the start. More block lines may follow; the player starts facing the level's last gate,
// so any more gates stand further on along the same column.
std::string walkToPortalLevel(const std::string& moreBlocks = "");

// Gives the run folder of an AppSandbox a data folder of its own whose "profiles" folder is real,
// whose campaign is the three-level campaign of data/levels/fixtures/menu_campaign (every other
// entry links to build/data), and an empty custom-level folder. Returns the profile path.
std::string separateProfiles(const std::string& sandboxBin);

}  // namespace menudriver
