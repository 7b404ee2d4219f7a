#pragma once

#include "game/core/SavedState.h"
#include "game/render/OwnedParticles.h"
#include "game/tiles/Tile.h"

// What a save point keeps of the exit portal.
struct GateState {
    bool open = false;
};

// The exit portal: a door that shows its portal particles once the player has opened it.
class GateTile : public Tile, private SavedState<GateState> {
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
    float quarterTurns;
};
