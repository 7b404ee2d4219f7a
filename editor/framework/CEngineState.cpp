#include "editor/framework/CEngineState.h"

#include "platform/win32/win32.h"

#include <algorithm>
#include <cstdlib>
#include <ctime>

namespace {
CEngineState* g_state = nullptr;
}

CEngineState* CEngineState::instance()
{
    if (!g_state)
        g_state = new CEngineState();
    return g_state;
}

void CEngineState::deleteInstance()
{
    CEngineState* state = g_state;
    g_state = nullptr;
    delete state;
}

CEngineState::CEngineState()
{
    std::srand(static_cast<unsigned>(std::time(nullptr)));
}

CEngineState::~CEngineState()
{
    entityNames.clear();
    entityRefs.clear();
}

void CEngineState::registerEntity(CEntity* entity, const std::string& name)
{
    for (std::size_t i = entityNames.size(); i-- > 0;)
        if (entityNames[i].name == name) {
            entityNames[i].entity = entity;
            entityNames[i].alive = true;
            return;
        }
    entityNames.push_back({name, entity, true});
}

bool CEngineState::unregisterEntity(CEntity* entity)
{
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

CEntity* CEngineState::findEntity(const std::string& name) const
{
    for (std::size_t i = entityNames.size(); i-- > 0;)
        if (entityNames[i].name == name)
            return entityNames[i].alive ? entityNames[i].entity : nullptr;
    return nullptr;
}

void CEngineState::clearEntityNames(std::int32_t code)
{
    if (code == 0 || code == 10)
        entityNames.clear();
}

void CEngineState::registerHandle(CEntityRef* handle)
{
    if (std::find(entityRefs.rbegin(), entityRefs.rend(), handle) == entityRefs.rend())
        entityRefs.push_back(handle);
}

void CEngineState::unregisterHandle(CEntityRef* handle)
{
    auto it = std::find(entityRefs.rbegin(), entityRefs.rend(), handle);
    if (it != entityRefs.rend())
        entityRefs.erase(std::next(it).base());
}

void CEngineState::invalidateHandles(CEntity* entity)
{
    if (!entity)
        return;
    for (std::size_t i = entityRefs.size(); i-- > 0;)
        if (entityRefs[i]->target == entity) {
            entityRefs[i]->target = nullptr;
            entityRefs[i]->valid = false;
        }
}

bool CEngineState::isKeyDown(std::int32_t virtualKey)
{
    return GetAsyncKeyState(virtualKey) < 0;
}

CEntityRef::CEntityRef(CEntity* entity) : target(entity), valid(entity != nullptr)
{
    CEngineState::instance()->registerHandle(this);
}

CEntityRef::~CEntityRef()
{
    CEngineState::instance()->unregisterHandle(this);
}
