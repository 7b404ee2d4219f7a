#pragma once

namespace Ogre {
class ParticleSystem;
class SceneManager;
}  // namespace Ogre

// The particle effects of the tiles (torches, fires, smoke, portals, wind). A tile never moves its
// effect, so an effect's reach is known when it is made: giving it fixed bounds spares Ogre
// re-measuring every particle each frame and, since a re-measured system marks its node moved,
// spares every object on that node rebuilding its light list. An effect out of view for a moment
// stops simulating until it is seen again. SceneSpeedUps switches both (RenderSettings).
class TileEffects {
public:
    // Marks a tile's system as a tile effect, takes its reach from its emitters as they now stand
    // and applies the current settings. Call once the emitters are placed. A thinned effect's
    // sprites thin out with distance from the camera (ParticleEffect::thinWithDistance).
    static void add(Ogre::ParticleSystem* system, bool thinned = false);

    // Applies at once to every tile effect in the scene and to those made later.
    static void configure(Ogre::SceneManager* scene, bool fixedBounds, bool frozenOutOfView);

private:
    static void apply(Ogre::ParticleSystem* system);

    static bool fixedBounds;
    static bool frozenOutOfView;
};
