/*
 * Writes each Ogre message to the player's log, prefixed with the local time of day.
 */
#include "game/app/OgreLogFile.h"

#include <ctime>

void OgreLogFile::messageLogged(const Ogre::String& message, Ogre::LogMessageLevel, bool, const Ogre::String&,
                                bool&) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    char stamp[16] = "";
    // If the local time cannot be had, the stamp stays empty and the message is written bare.
    if (localtime_r(&now, &local))
        std::strftime(stamp, sizeof stamp, "%H:%M:%S: ", &local);
    log.write(stamp + message);
}
