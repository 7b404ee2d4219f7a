#pragma once

#include <OgreAxisAlignedBox.h>
#include <OgreColourValue.h>
#include <OgreCommon.h>
#include <OgreSphere.h>
#include <OgreVector.h>

#include <unordered_map>
#include <vector>

namespace Ogre {
class Light;
class Pass;
class SceneManager;
}  // namespace Ogre

// The point lights' part of the renderer's fixed-function lighting, worked out on the CPU for
// surfaces that never move: a static batch carries it in its vertex colours and leaves the renderer
// only the directional lights (the sun), whose highlights depend on the view. Each surface keeps
// the lights it would have drawn alone: the directional ones first, then the nearest point lights
// that reach it, as many as a pass takes in all. So a batch looks as its tiles did however many
// lights reach its square.
//
// The point lights have no highlights of their own (their specular colour is black), so what they
// add does not depend on where the camera is.
class SceneryLighting {
public:
    // The most lights the fixed-function pipeline takes in one pass.
    static constexpr size_t MaxLights = 8;

    explicit SceneryLighting(Ogre::SceneManager* sceneManager);

    struct PointLight {
        const Ogre::Light* light;
        // What the lighting needs of it, read once.
        Ogre::Vector3 position;
        Ogre::ColourValue diffuse;
        float constant, linear, quadratic;
    };
    struct Nearby {
        std::vector<PointLight> points;
        size_t directionalCount = 0;
    };
    // The visible lights that may reach into `area`, in the scene's order, and how many of them
    // are directional: what pointLightsOf needs to look through for anything in that area.
    Nearby lightsNear(const Ogre::AxisAlignedBox& area) const;

    // The point lights among `nearby` that light a surface of bounding sphere `bounds` drawn alone
    // in a pass taking at most maxLights lights, nearest first.
    static std::vector<const PointLight*> pointLightsOf(const Nearby& nearby, const Ogre::Sphere& bounds,
                                                        size_t maxLights);

    // The pass's emission plus what these point lights add to a vertex at `position` facing
    // `normal`: the colour the vertex carries so that the pass, tracking vertex colours as its
    // emission, draws it as it would with the lights themselves.
    static Ogre::ColourValue emission(const Ogre::Pass& pass, const std::vector<const PointLight*>& lights,
                                      const Ogre::Vector3& position, const Ogre::Vector3& normal);

    // Takes in the scene's lights as they are now: returns where each light that appeared, went,
    // moved, was switched or changed colour or reach since the last call was and is (what it
    // reaches there needs lighting anew), and keeps the directional lights for directionalLights().
    std::vector<Ogre::Sphere> update();

    // The visible directional lights as of the last update, as a batch's renderer light list.
    Ogre::LightList& directionalLights() { return directional; }

private:
    struct State {
        bool visible;
        int type;
        Ogre::Vector3 position;
        Ogre::ColourValue diffuse;
        Ogre::Vector4f attenuation;
        Ogre::uint32 mask;
        bool operator==(const State& o) const;
    };
    static State stateOf(const Ogre::Light* light);
    // Where a point light that shines shone or shines: what it reaches there needs lighting anew.
    static void noteReach(std::vector<Ogre::Sphere>& changed, const State& state);

    // Compares the lights with `known` when the scene lists them as it did at the last update.
    bool updateInPlace(std::vector<Ogre::Sphere>& changed);

    Ogre::SceneManager* sceneManager;
    // The scene's lights as of the last update, in the scene's order. A light is only compared by
    // its address, never read through it: one deleted since is only a place.
    std::vector<std::pair<const Ogre::Light*, State>> known;
    Ogre::LightList directional;
};
