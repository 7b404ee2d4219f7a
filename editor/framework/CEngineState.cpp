/*
 * Keeps one engine state, created on first use, with two registries: names mapped to entities, and
 * for each entity the handles aimed at it. A handle registers itself when built, changes lists
 * only through retarget, and unregisters when destroyed. invalidateHandles empties every handle of
 * a dying entity and drops that entity's list.
 */
#include "editor/framework/CEngineState.h"

#include "platform/win32/win32.h"

#include <algorithm>
#include <cstdlib>
#include <ctime>

namespace {
CEngineState* g_state = nullptr;
}

CEngineState* CEngineState::instance() {
    if (!g_state)
        g_state = new CEngineState();
    return g_state;
}

void CEngineState::deleteInstance() {
    // The pointer is cleared before the delete, so an instance() call made afterwards creates a
    // new state instead of returning the one being destroyed.
    CEngineState* state = g_state;
    g_state = nullptr;
    delete state;
}

CEngineState::CEngineState() {
    std::srand(static_cast<unsigned>(std::time(nullptr)));
}

CEngineState::~CEngineState() {
    entityNames.clear();
    entityRefs.clear();
}

void CEngineState::registerEntity(CEntity* entity, const std::string& name) {
    // The search runs from the newest entry, so only the newest entry of a name is updated and
    // revived, and older duplicates stay untouched.
    for (std::size_t i = entityNames.size(); i-- > 0;)
        if (entityNames[i].name == name) {
            entityNames[i].entity = entity;
            entityNames[i].alive = true;
            return;
        }
    entityNames.push_back({name, entity, true});
}

bool CEngineState::unregisterEntity(CEntity* entity) {
    if (!entity)
        return false;
    bool found = false;
    for (CEntityName& entry : entityNames)
        if (entry.entity == entity) {
            entry.entity = nullptr;
            entry.alive = false;
            found = true;
        }
    return found;
}

CEntity* CEngineState::findEntity(const std::string& name) const {
    // The search stops at the newest entry with the name even when that entry is dead, so an older
    // live entry of the same name is never returned.
    for (std::size_t i = entityNames.size(); i-- > 0;)
        if (entityNames[i].name == name)
            return entityNames[i].alive ? entityNames[i].entity : nullptr;
    return nullptr;
}

void CEngineState::clearEntityNames(std::int32_t code) {
    if (code == 0 || code == 10)
        entityNames.clear();
}

void CEngineState::registerHandle(CEntityRef* handle) {
    // Handles without a target are not listed, so making an untargeted handle costs nothing here.
    if (!handle->target)
        return;
    std::vector<CEntityRef*>& aimed = entityRefs[handle->target];
    if (std::find(aimed.begin(), aimed.end(), handle) == aimed.end())
        aimed.push_back(handle);
}

void CEngineState::unregisterHandle(CEntityRef* handle) {
    auto found = entityRefs.find(handle->target);
    if (!handle->target || found == entityRefs.end())
        return;
    std::vector<CEntityRef*>& aimed = found->second;
    auto it = std::find(aimed.begin(), aimed.end(), handle);
    if (it != aimed.end())
        aimed.erase(it);
    // Empty lists are removed, so the map holds only entities that have at least one aimed handle.
    if (aimed.empty())
        entityRefs.erase(found);
}

void CEngineState::retarget(CEntityRef* handle, CEntity* target) {
    if (handle->target == target)
        return;
    // The handle is unregistered before its target changes, because its list is found by the old
    // target.
    unregisterHandle(handle);
    handle->target = target;
    registerHandle(handle);
}

void CEngineState::invalidateHandles(CEntity* entity) {
    if (!entity)
        return;
    auto found = entityRefs.find(entity);
    if (found == entityRefs.end())
        return;
    // A cleared target makes each handle's later unregisterHandle call return at once, since that
    // function returns when the target is null.
    for (CEntityRef* handle : found->second) {
        handle->target = nullptr;
        handle->valid = false;
    }
    entityRefs.erase(found);
}

bool CEngineState::isKeyDown(std::int32_t virtualKey) {
    return GetAsyncKeyState(virtualKey) < 0;
}

bool CEngineState::wasKeyDown(std::int32_t virtualKey) {
    return GetKeyState(virtualKey) < 0;
}

// A null entity gives an invalid handle that registerHandle does not list.
CEntityRef::CEntityRef(CEntity* entity) : valid(entity != nullptr), target(entity) {
    CEngineState::instance()->registerHandle(this);
}

CEntityRef::~CEntityRef() {
    CEngineState::instance()->unregisterHandle(this);
}

void CEntityRef::aim(CEntity* entity) {
    CEngineState::instance()->retarget(this, entity);
}
