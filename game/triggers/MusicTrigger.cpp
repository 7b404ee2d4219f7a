#include "game/triggers/MusicTrigger.h"

#include "game/level/Level.h"
#include "game/sound/SoundManager.h"

#include <OgreEntity.h>

MusicTrigger::MusicTrigger(Level* home, int triggerNumber, const std::string& name)
    : Trigger(home), musicName(name), soundManager(nullptr), musicPath("music/" + name) {
    number = triggerNumber;
}

void MusicTrigger::setup() {
    meshName = "tutorial.mesh";
    hide();
    range = 25.0f;
    soundManager = SoundManager::instance();
    // The name comes from someone else's level file: a bad one leaves the trigger silent.
    level->loadLevelMusic(musicName);
}

void MusicTrigger::hide() {
    if (entity)
        entity->setVisible(false);
}

void MusicTrigger::fire() {
    if (!fired)
        soundManager->playMusic(musicPath, 1.0f);
    fired = true;
}
