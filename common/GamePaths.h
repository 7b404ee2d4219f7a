#pragma once

#include <string>

// Where the game finds its own files: the data folder, the install's custom-level folder and
// Ogre's start-up files (plugins.cfg, resources.cfg).
//
// From the build tree the game works in the folder of its executable and everything is relative to
// it: "../data/", "../UserCreated/", the start-up files beside the executable. That is also what
// every path here says until the program's entry finds an install (useInstallRoot), so code and
// tests that never pass through the entry keep the relative layout.
//
// An install keeps it all under one root, "<prefix>/share/korvanth" (see installRootFor):
// "<root>/data/", "<root>/UserCreated/", "<root>/plugins.cfg" and "<root>/resources.cfg".
namespace GamePaths {

// The data folder with a trailing slash: "../data/" or "<root>/data/".
const std::string& dataFolder();
// A file or folder under the data folder, given relative to it ("config/text.txt").
std::string data(const std::string& relative);

// The install's own custom-level folder, with a trailing slash: "../UserCreated/" or
// "<root>/UserCreated/".
const std::string& installCustomFolder();

// Folder of Ogre's start-up files with a trailing slash, empty for the working folder.
const std::string& startupFolder();
std::string startupFile(const std::string& name);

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
