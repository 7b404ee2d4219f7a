#pragma once

#include "game/core/GameClock.h"
#include "game/render/OwnedParticles.h"
#include "game/tiles/Tile.h"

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

    Ogre::ParticleEmitter* getStartSmokeEmitter() const { return startSmoke.emitter(); }
    Ogre::ParticleEmitter* getUsedSmokeEmitter() const { return usedSmoke.emitter(); }
    Ogre::ParticleEmitter* getFlashEmitter() const { return flash.emitter(); }

private:
    OwnedParticles startSmoke;
    OwnedParticles usedSmoke;
    OwnedParticles flash;
    GameTimer effectTimer;
    bool active;
    bool startSavePoint;
};
