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
    handlesAimedAt.clear();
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

namespace {

void dropAim(std::unordered_map<CEntity*, std::vector<CEntityRef*>>& aimed, CEntity* target, CEntityRef* handle)
{
    auto found = aimed.find(target);
    if (found == aimed.end())
        return;
    std::vector<CEntityRef*>& handles = found->second;
    auto it = std::find(handles.begin(), handles.end(), handle);
    if (it != handles.end())
        handles.erase(it);
    if (handles.empty())
        aimed.erase(found);
}

}  // namespace

void CEngineState::registerHandle(CEntityRef* handle)
{
    if (!entityRefs.insert(handle).second)
        return;
    if (handle->target)
        handlesAimedAt[handle->target].push_back(handle);
}

void CEngineState::unregisterHandle(CEntityRef* handle)
{
    if (entityRefs.erase(handle) && handle->target)
        dropAim(handlesAimedAt, handle->target, handle);
}

void CEngineState::retarget(CEntityRef* handle, CEntity* target)
{
    if (handle->target == target)
        return;
    const bool listed = entityRefs.count(handle) != 0;
    if (listed && handle->target)
        dropAim(handlesAimedAt, handle->target, handle);
    handle->target = target;
    if (listed && target)
        handlesAimedAt[target].push_back(handle);
}

void CEngineState::invalidateHandles(CEntity* entity)
{
    if (!entity)
        return;
    auto found = handlesAimedAt.find(entity);
    if (found == handlesAimedAt.end())
        return;
    for (CEntityRef* handle : found->second) {
        handle->target = nullptr;
        handle->valid = false;
    }
    handlesAimedAt.erase(found);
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

void CEntityRef::aim(CEntity* entity)
{
    CEngineState::instance()->retarget(this, entity);
}
