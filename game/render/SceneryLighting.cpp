/*
 * Works out on the CPU the fixed-function lighting of scenery. lightsNear gathers the visible
 * lights for an area once, pointLightsOf picks from them the point lights one surface gets, and
 * emission sums self-illumination and their diffuse terms for a vertex. update compares each light
 * with the state that known kept from the previous call, refills directional, and returns the
 * spheres whose lighting changed.
 */
#include "game/render/SceneryLighting.h"

#include <OgreLight.h>
#include <OgrePass.h>
#include <OgreSceneManager.h>

#include <algorithm>
#include <cmath>

SceneryLighting::SceneryLighting(Ogre::SceneManager* sceneManager) : sceneManager(sceneManager) {}

SceneryLighting::Nearby SceneryLighting::lightsNear(const Ogre::AxisAlignedBox& area) const {
    Nearby nearby;
    for (const auto& entry : sceneManager->getMovableObjects(Ogre::LightFactory::FACTORY_TYPE_NAME)) {
        const Ogre::Light* light = static_cast<const Ogre::Light*>(entry.second);
        if (!light->isVisible())
            continue;
        // Directional lights reach every surface, so they are only counted: each one takes a light
        // slot from every surface in pointLightsOf.
        if (light->getType() == Ogre::Light::LT_DIRECTIONAL)
            ++nearby.directionalCount;
        else if (light->isInLightRange(area))
            nearby.points.push_back({light, light->getDerivedPosition(), light->getDiffuseColour(),
                                     light->getAttenuationConstant(), light->getAttenuationLinear(),
                                     light->getAttenuationQuadric()});
    }
    return nearby;
}

std::vector<const SceneryLighting::PointLight*> SceneryLighting::pointLightsOf(const Nearby& nearby,
                                                                               const Ogre::Sphere& bounds,
                                                                               size_t maxLights) {
    // As the scene manager lists a surface's lights: the directional ones first, then those in
    // reach by distance; lights at the same distance keep the scene's order (by name).
    std::vector<std::pair<float, const PointLight*>> inReach;
    for (const PointLight& point : nearby.points)
        if (point.light->isInLightRange(bounds))
            inReach.emplace_back(point.position.squaredDistance(bounds.getCenter()), &point);
    // stable_sort keeps lights at equal distance in the order getMovableObjects listed them.
    std::stable_sort(inReach.begin(), inReach.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    // Example: maxLights 8 with 2 directional leaves 6 point lights. With 10 directional, the
    // inner min makes the slots 0 instead of letting the unsigned subtraction wrap.
    const size_t taken = std::min(inReach.size(), maxLights - std::min(maxLights, nearby.directionalCount));
    std::vector<const PointLight*> lights;
    for (size_t i = 0; i < taken; ++i)
        lights.push_back(inReach[i].second);
    return lights;
}

Ogre::ColourValue SceneryLighting::emission(const Ogre::Pass& pass,
                                            const std::vector<const PointLight*>& lights,
                                            const Ogre::Vector3& position, const Ogre::Vector3& normal) {
    // Per light the fixed-function pipeline adds attenuation times (its ambient, which the renderer
    // sets black, plus the diffuse term), and clamps the whole sum only at the end; all terms are
    // positive, so clamping this part first changes nothing.
    Ogre::ColourValue sum = pass.getSelfIllumination();
    for (const PointLight* light : lights) {
        const Ogre::Vector3 toLight = light->position - position;
        const float distance = toLight.length();
        // The cosine between the normal, taken as unit length, and the way to the light, clamped
        // at 0 for surfaces facing away. A light exactly at the point gives 0 instead of dividing
        // by zero.
        const float facing = distance > 0 ? std::max(0.0f, normal.dotProduct(toLight) / distance) : 0.0f;
        // Example: constant 1, linear 0.1 and quadratic 0 at distance 10 give 1 / (1 + 1) = 0.5.
        const float attenuation =
            1.0f / (light->constant + light->linear * distance + light->quadratic * distance * distance);
        sum += light->diffuse * pass.getDiffuse() * (attenuation * facing);
    }
    sum.saturate();
    // Alpha is forced to 1, whatever the pass's colours multiplied into it.
    sum.a = 1;
    return sum;
}

bool SceneryLighting::State::operator==(const State& o) const {
    return visible == o.visible && type == o.type && position == o.position && diffuse == o.diffuse &&
           attenuation == o.attenuation && mask == o.mask;
}

SceneryLighting::State SceneryLighting::stateOf(const Ogre::Light* light) {
    return {light->isVisible(),        light->getType(),        light->getDerivedPosition(),
            light->getDiffuseColour(), light->getAttenuation(), light->getLightMask()};
}

void SceneryLighting::noteReach(std::vector<Ogre::Sphere>& changed, const State& state) {
    // The sphere around the light's position with its range (attenuation[0]) as radius; hidden and
    // directional lights add none.
    if (state.visible && state.type != Ogre::Light::LT_DIRECTIONAL)
        changed.emplace_back(state.position, state.attenuation[0]);
}

bool SceneryLighting::updateInPlace(std::vector<Ogre::Sphere>& changed) {
    // Touches nothing unless the lights are the same.
    const auto& lights = sceneManager->getMovableObjects(Ogre::LightFactory::FACTORY_TYPE_NAME);
    // Only pointers are compared before the second loop, so on false both known and directional
    // are still untouched and update can rebuild them.
    if (lights.size() != known.size())
        return false;
    size_t i = 0;
    for (const auto& entry : lights)
        if (entry.second != known[i++].first)
            return false;
    i = 0;
    for (const auto& entry : lights) {
        const Ogre::Light* light = static_cast<const Ogre::Light*>(entry.second);
        State& was = known[i++].second;
        const State now = stateOf(light);
        if (now.visible && now.type == Ogre::Light::LT_DIRECTIONAL)
            directional.push_back(const_cast<Ogre::Light*>(light));
        // A changed light marks both its old and its new reach, so a moved lamp yields two
        // spheres: where it lit and where it lights now.
        if (!(was == now)) {
            noteReach(changed, was);
            noteReach(changed, now);
            was = now;
        }
    }
    return true;
}

std::vector<Ogre::Sphere> SceneryLighting::update() {
    directional.clear();
    std::vector<Ogre::Sphere> changed;
    // Lights come and go only as a level changes: most frames find the same lights in the same
    // order, and compare each with its own state without looking it up.
    if (updateInPlace(changed))
        return changed;
    // The slow path indexes the previous states by light, so lights can be matched whatever their
    // new order.
    std::unordered_map<const Ogre::Light*, State> before;
    for (const auto& entry : known)
        before.emplace(entry.first, entry.second);
    known.clear();
    for (const auto& entry : sceneManager->getMovableObjects(Ogre::LightFactory::FACTORY_TYPE_NAME)) {
        const Ogre::Light* light = static_cast<const Ogre::Light*>(entry.second);
        const State now = stateOf(light);
        if (now.visible && now.type == Ogre::Light::LT_DIRECTIONAL)
            directional.push_back(const_cast<Ogre::Light*>(light));
        auto found = before.find(light);
        if (found == before.end()) {
            noteReach(changed, now);
        } else {
            if (!(found->second == now)) {
                noteReach(changed, found->second);
                noteReach(changed, now);
            }
            // Erased once matched, so what remains in before are the lights that went away.
            before.erase(found);
        }
        known.emplace_back(light, now);
    }
    // What is left went away.
    for (const auto& gone : before)
        noteReach(changed, gone.second);
    return changed;
}
