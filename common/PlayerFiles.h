#pragma once

#include <functional>
#include <string>
#include <vector>

// The files that belong to the player rather than to the game: Ogre's settings ("ogre.cfg"), the
// logs ("Ogre.log", "CEGUI.log"), the profile, the kept options and the player's own custom levels.
//
// The program's entry puts them in the player's folders after the XDG base directories, each a
// folder named after the game: settings and options in the config folder, the profile and the
// custom levels in the data folder, the logs in the state folder. The game's own folders (the
// build tree or an install, see GamePaths) are then only read. Until the entry does so, the paths
// are the ones the build tree always had: settings and logs in the working folder, the profile in
// the data folder, no kept options, and the install's custom-level folder alone.
namespace PlayerFiles {

struct Folders {
    std::string config;  // $XDG_CONFIG_HOME/korvanth, else ~/.config/korvanth
    std::string data;    // $XDG_DATA_HOME/korvanth, else ~/.local/share/korvanth
    std::string state;   // $XDG_STATE_HOME/korvanth, else ~/.local/state/korvanth
};

// Reads the environment through the lookup (a variable that is not set gives null). An XDG variable
// is taken only when it holds an absolute path, as the XDG base directory rules say; otherwise its
// folder lies under HOME. False, with a message, when HOME is needed and not absolute either.
using Environment = std::function<const char*(const char*)>;
bool locate(const Environment& environment, Folders& folders, std::string& error);

// Makes every folder that is missing, each step with mode 0700 as the XDG rules ask (folders that
// exist are left as they are, whatever the player may do in them), and the player's custom-level
// folder in the data folder. False, with a message naming the folder and the system's reason, when
// one cannot be made.
bool create(const Folders& folders, std::string& error);

// From now on every path below lies in the given folders.
void use(const Folders& folders);
// For a program that plays on whatever the player's folders are (the game): locates and makes each
// folder as locate and create do, and uses those it could have. One that cannot be had (neither
// its XDG variable nor HOME names it by an absolute path, or it cannot be made: a file in the way,
// a folder that may not be written) is left empty: its files have no path (empty) and are not
// kept, and whatCannotBeKept names first what is lost, the folder and the system's reason.
void useWhatCanBeHad(const Environment& environment);
// Back to the working folder's files (what code gets that never passes through the entry).
void useWorkingFolder();
bool inPlayerFolders();

// Each path is empty when its folder could not be had (useWhatCanBeHad): the file is not kept.
std::string ogreConfig();
std::string ogreLog();
std::string ceguiLog();
std::string profile();
// The profile the game ships, which a new player starts from.
std::string shippedProfile();
// The kept options; empty when options are not kept.
std::string options();
// The player's own custom-level folder (with a trailing slash); empty when there is none.
std::string playerCustomFolder();
// Every custom-level folder to list: the install's, its administrator's (GamePaths), the player's.
std::vector<std::string> customFolders();

// What the game cannot keep of the player's files as they are now, one sentence each naming the
// file or folder and why (the system's reason where a call failed): a folder that could not be had
// (useWhatCanBeHad), the profile (a folder, unreadable, read-only, or missing from a folder that takes
// no new file; a writable profile in a read-only folder is rewritten in place and kept), the
// options, the logs (a folder that takes no new file, a folder at a log's name). A link or a FIFO
// at a name is no reason: the game's next write puts a file in its place, when the folder takes
// one. Empty outside the player's folders.
std::vector<std::string> whatCannotBeKept();

// Gives a player who has no profile yet a copy of the shipped one, written whole (a temporary file
// renamed into place); the shipped file is only read. A link or a FIFO at the profile's name is
// replaced by the copy. Nothing happens when the player's profile (or a folder) is there, when it
// is the shipped file itself, or when nothing is shipped. False, with a message
// naming the file, when the copy could not be made.
bool copyShippedProfile(std::string& error);

}  // namespace PlayerFiles
