#pragma once

#include "game/triggers/Trigger.h"

class SoundManager;

// The trigger a level file places (block kind 4, class 0): switches the music when it fires. The
// level's own music (and the options' music switch) is left as it was.
class MusicTrigger : public Trigger {
public:
    MusicTrigger(Level* home, int triggerNumber, const std::string& musicName);

    void setup() override;
    bool isMusicTrigger() override { return true; }
    void saveState() override { keep(); }
    void restoreState() override { restoreKept(); }
    void hide() override;
    void fire() override;

    const std::string& getMusicPath() const { return musicPath; }

private:
    std::string musicName;
    SoundManager* soundManager;
    std::string musicPath;
};
