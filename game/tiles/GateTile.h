#pragma once

#include "game/render/OwnedParticles.h"
#include "game/tiles/Tile.h"

// The exit portal: a door that shows its portal particles once the player has opened it.
class GateTile : public Tile {
public:
    explicit GateTile(float quarterTurns);

    bool canBeTriggered() override { return false; }
    void setup() override;
    bool isGate() override { return true; }
    void openGate() override;
    void saveState() override;
    void restoreState() override;

    bool isOpen() const { return open; }
    Ogre::ParticleSystem* getPortalParticles() const { return portal.system(); }
    Ogre::ParticleEmitter* getPortalEmitter() const { return portal.emitter(); }

private:
    void showPortal();

    OwnedParticles portal;
    bool open;
    bool savedOpen;
    float quarterTurns;
};
