#pragma once

// Collects every line written to Ogre's default log while it lives, for tests that check what the
// game reports there.

#include <OgreLog.h>
#include <OgreLogManager.h>

#include <string>
#include <vector>

namespace korvtest {

class LogCapture : public Ogre::LogListener {
public:
    LogCapture() { Ogre::LogManager::getSingleton().getDefaultLog()->addListener(this); }
    ~LogCapture() override { Ogre::LogManager::getSingleton().getDefaultLog()->removeListener(this); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    void messageLogged(const Ogre::String& message, Ogre::LogMessageLevel, bool, const Ogre::String&,
                       bool&) override {
        lines.push_back(message);
    }

    // Whether some line holds the text.
    bool holds(const std::string& text) const {
        for (const std::string& line : lines)
            if (line.find(text) != std::string::npos)
                return true;
        return false;
    }

    std::vector<std::string> lines;
};

}  // namespace korvtest
