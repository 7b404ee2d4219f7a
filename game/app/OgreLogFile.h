#pragma once

#include "game/core/LogFile.h"

#include <OgreLog.h>

#include <string>

// Ogre's log, kept in the player's log file through LogFile rather than by Ogre itself (which
// opens its file as it finds it: through a link, or waiting on a FIFO). Each message is one line
// with the time of day before it, as Ogre writes its own.
class OgreLogFile : public Ogre::LogListener {
public:
    explicit OgreLogFile(const std::string& path) : log(path) {}
    const LogFile& file() const { return log; }

    void messageLogged(const Ogre::String& message, Ogre::LogMessageLevel level, bool maskDebug,
                       const Ogre::String& logName, bool& skipThisMessage) override;

private:
    LogFile log;
};
