#pragma once

#include <string>

// Where the game finds its own files: the data folder, the custom-level folders of the install and
// of its administrator, and Ogre's start-up files (plugins.cfg, resources.cfg).
//
// From the build tree the game works in the folder of its executable and everything is relative to
// it: "../data/", "../UserCreated/", the start-up files beside the executable. That is also what
// every path here says until the program's entry finds an install (useInstallRoot), so code and
// tests that never pass through the entry keep the relative layout.
//
// An install keeps its data under one root, "<prefix>/share/korvanth" (see installRootFor):
// "<root>/data/", "<root>/UserCreated/" and "<root>/resources.cfg", the same on every architecture.
// Ogre's plug-in list names the machine's plug-in folder, so it lies in the install's library folder
// ("<prefix>/lib/<architecture>/korvanth/plugins.cfg"), and the levels an administrator adds for
// every player lie outside the package manager's tree ("/usr/local/share/games/korvanth/UserCreated/"
// for an install under /usr).
namespace GamePaths {

// The data folder with a trailing slash: "../data/" or "<root>/data/".
const std::string& dataFolder();
// A file or folder under the data folder, given relative to it ("config/text.txt").
std::string data(const std::string& relative);

// The install's own custom-level folder, with a trailing slash: "../UserCreated/" or
// "<root>/UserCreated/". It need not exist: an install that ships no custom level has none.
const std::string& installCustomFolder();

// The custom-level folder of the install's administrator, with a trailing slash; empty in the build
// tree, and for an install outside /usr, whose own root is the administrator's.
const std::string& localCustomFolder();

// Folder of Ogre's start-up files with a trailing slash, empty for the working folder.
const std::string& startupFolder();
std::string startupFile(const std::string& name);
// Ogre's plug-in list: "plugins.cfg" in the working folder, or the install's in its library folder.
const std::string& pluginList();

// The campaign's folder (with a trailing slash) and its list file.
std::string campaignFolder();
std::string campaignList();

// The root an install would have for an executable in the given folder: that folder joined with
// the compiled-in path from the install's program folder to its data root (by default
// "../share/korvanth"), written without "." and ".." steps.
std::string installRootFor(const std::string& executableFolder);

// Takes the root as the game's install when it holds a "data" folder and "resources.cfg"; every
// path above then names a file under it. False (and nothing changes) otherwise.
bool useInstallRoot(const std::string& root);

// Back to the relative layout of the build tree.
void useBuildTree();

}  // namespace GamePaths
