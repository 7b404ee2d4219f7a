#pragma once

#include "game/core/GameClock.h"
#include "game/tiles/Tile.h"

namespace Ogre {
class ParticleSystem;
class ParticleEmitter;
}  // namespace Ogre

// A checkpoint pad. White smoke while it can be reached; the active pad shows blue smoke and, for
// its first second, a flash. The player starts on the start pad (block kind 0).
class SavePointTile : public Tile {
public:
    explicit SavePointTile(int start);

    bool update(Ogre::FrameEvent evt) override;
    bool canBeTriggered() override { return false; }
    void setup() override;
    bool isStartSavePoint() override { return startSavePoint; }
    bool isSavePoint() override { return true; }
    void toggleActive() override;
    bool isActive() override { return active; }

    Ogre::ParticleEmitter* getStartSmokeEmitter() const { return startSmokeEmitter; }
    Ogre::ParticleEmitter* getUsedSmokeEmitter() const { return usedSmokeEmitter; }
    Ogre::ParticleEmitter* getFlashEmitter() const { return flashEmitter; }

private:
    Ogre::ParticleSystem* startSmoke;
    Ogre::ParticleSystem* usedSmoke;
    Ogre::ParticleSystem* flash;
    GameTimer effectTimer;
    Ogre::ParticleEmitter* startSmokeEmitter;
    Ogre::ParticleEmitter* usedSmokeEmitter;
    Ogre::ParticleEmitter* flashEmitter;
    bool active;
    bool startSavePoint;
};
