#pragma once

#include <ostream>
#include <string>

namespace Ogre {
class Root;
class RenderSystem;
}  // namespace Ogre

// Ogre's saved display settings (ogre.cfg), read so that no saved value can keep the game from
// opening its window. Ogre itself takes any value the file holds: a video mode of "1280 x" makes the
// X server refuse the window and the process end, and Ogre's dialog then saves the value again, so
// the player could never start the game until they found and edited the file.
namespace DisplaySettings {

// Takes the settings saved in the file into Ogre: the render system it names and that system's
// options. A value that cannot be used (a render system that is not loaded, an option the system
// does not have, a value it does not offer, a video mode that is no "W x H") is left at the
// system's default, with one line on `said` naming the file and the value. A file that is empty or
// cannot be used (a folder, a link, a FIFO, unreadable; it is read where it stands, never waited
// on) gets one line saying why and takes the content of the copy keepCopy put aside, when there is
// one, else the defaults. Afterwards a render system is chosen whenever one is loaded.
void restore(Ogre::Root& root, const std::string& file, std::ostream& said);

// Replaces each value of the render system's options that cannot be used by the system's default,
// with a line as above; `file` names where the values came from.
void repair(Ogre::RenderSystem& system, const std::string& file, std::ostream& said);

// Writes Ogre's current settings to the file, in Ogre's own format (Ogre is given no settings
// file: it would read a folder there for ever, and write through a link). The file is written
// whole (WholeFile), so whatever lay at the name is replaced; a whole copy of a non-empty file is
// put aside first (copyOf(file)), which restore takes when the file is found empty. A file that
// cannot be written gets one line on `said` (none when restore said so already); the game goes on
// with the settings.
void save(Ogre::Root& root, const std::string& file, std::ostream& said);
std::string copyOf(const std::string& file);

}  // namespace DisplaySettings
