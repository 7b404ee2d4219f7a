// The editor's engine state: time step, camera, the registry of named entities, the live entity
// handles, the block catalogue and brush, the level document and the named variables. One
// object, created on first use.
//
// Lookups by name or pointer run from the newest entry to the oldest, so the newest entry wins.
#pragma once

#include "editor/document/LevelDocument.h"
#include "editor/framework/CVariableTable.h"
#include "editor/framework/Vector3.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

class CEntity;

struct CEntityName {
    std::string name;
    CEntity* entity = nullptr;  // not owned
    bool alive = false;
};

// A handle to an entity that becomes empty when the entity dies. It registers its own address
// with the engine state for its whole life, so it is never copied or moved. Its target changes
// only through aim, so the engine state knows which handles to empty when an entity dies.
class CEntityRef {
public:
    explicit CEntityRef(CEntity* target = nullptr);
    ~CEntityRef();
    CEntityRef(const CEntityRef&) = delete;
    CEntityRef& operator=(const CEntityRef&) = delete;

    CEntity* get() const { return target; }
    // Points the handle at the entity, or at none; valid is left as it is.
    void aim(CEntity* entity);

    bool valid = false;

private:
    friend class CEngineState;
    CEntity* target = nullptr;  // not owned
};

class CEngineState {
public:
    static CEngineState* instance();
    static void deleteInstance();

    // Registers the entity under the name, reusing the newest entry of that name.
    void registerEntity(CEntity* entity, const std::string& name);
    // Clears every entry that names the entity, so no entry keeps a pointer to a dead entity.
    // True when one was found.
    bool unregisterEntity(CEntity* entity);
    // The entity of the newest entry with the name, null when that entry is dead or absent.
    CEntity* findEntity(const std::string& name) const;
    // Empties the registry for the codes 0 and 10; other codes do nothing.
    void clearEntityNames(std::int32_t code);

    void registerHandle(CEntityRef* handle);
    void unregisterHandle(CEntityRef* handle);
    void invalidateHandles(CEntity* entity);
    // Keeps entityRefs in step when a handle changes its target.
    void retarget(CEntityRef* handle, CEntity* target);

    // True while the key or mouse button (Windows virtual-key code) is held.
    static bool isKeyDown(std::int32_t virtualKey);
    // True when the key or mouse button was held as of the input being handled: input read already
    // but still queued (a busy machine reads a press and its release together) does not count yet.
    static bool wasKeyDown(std::int32_t virtualKey);

    std::vector<CEntityName> entityNames;
    // The live handles that point at an entity, by that entity. A level holds tens of thousands
    // of entities, each with a handle that almost always points nowhere, so neither making a
    // handle nor an entity's death may walk them all: only aimed handles are listed at all.
    std::unordered_map<CEntity*, std::vector<CEntityRef*>> entityRefs;
    float timeStep = 0.25f;  // sixteenths of a second, smoothed, at most 1
    CVector3 camera;         // view origin in level units
    BrushSetList brushSets;
    BlockRecord brush;
    CVariableTable variables;
    // The level being edited; its history keeps the variable "saved".
    LevelDocument document{variables};

private:
    CEngineState();
    ~CEngineState();
    CEngineState(const CEngineState&) = delete;
    CEngineState& operator=(const CEngineState&) = delete;
};
