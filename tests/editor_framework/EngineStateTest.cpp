// Engine state: name registry, entity handles, named variables and key state.
#include "tests/editor_framework/Fixture.h"

#include "editor/framework/CEngineState.h"
#include "editor/framework/CEntity.h"

namespace {
class EngineStateTest : public FrameworkTest {};
}  // namespace

// A fresh engine state has time step 0.25, the camera at the origin, no brush sets and an empty
// document. get makes a variable on first use, with value 0 and empty text, and returns that same
// entry after that. Indices start at 1, so indexOf gives 0 for an unknown name. The empty name and
// an index past the end both yield an entry whose text is "error", and at(size()) is the same
// entry as at(0).
TEST_F(EngineStateTest, FreshStateAndVariables) {
    CEngineState* s = CEngineState::instance();
    EXPECT_FLOAT_EQ(s->timeStep, 0.25f);
    EXPECT_EQ(s->camera.x, 0.0f);
    EXPECT_EQ(s->camera.y, 0.0f);
    EXPECT_EQ(s->brushSets.count(), 0u);
    EXPECT_TRUE(s->document.blocks().empty());

    CVariableTable& vars = s->variables;
    CVariable* zoom = vars.get("zoom");
    EXPECT_EQ(zoom->value, 0);
    EXPECT_EQ(zoom->text, "");
    EXPECT_EQ(vars.get("zoom"), zoom);
    EXPECT_EQ(vars.indexOf("zoom"), 1u);
    EXPECT_EQ(vars.indexOf("never"), 0u);
    EXPECT_EQ(vars.get("")->text, "error");
    EXPECT_EQ(&vars.at(vars.size()), &vars.at(0));
    EXPECT_EQ(vars.at(1000).text, "error");
}

// The pointer from get must survive 2000 later insertions, because the write below goes through
// it. A table that moved its entries as it grew would leave saved dangling.
TEST_F(EngineStateTest, VariablePointersStayValidAsTheTableGrows) {
    CVariableTable& vars = CEngineState::instance()->variables;
    CVariable* saved = vars.get("saved");
    saved->value = 1;
    for (int i = 0; i < 2000; ++i)
        vars.get("v" + std::to_string(i));
    saved->value = 7;  // still the table's own entry
    EXPECT_EQ(vars.get("saved")->value, 7);
    EXPECT_EQ(vars.get("saved"), saved);
}

// Unregistering leaves a dead entry rather than erasing it, and the next registration fills that
// entry, so entityNames keeps one element. Unregistering an entity that no entry names returns
// false. Deleting an entity clears its own entry, so findEntity reports nullptr afterwards.
TEST_F(EngineStateTest, RegistryFindsTheNewestEntryAndReusesNames) {
    CEngineState* s = CEngineState::instance();
    EXPECT_EQ(s->findEntity("selection"), nullptr);

    auto* a = new CEntity();
    auto* b = new CEntity();
    s->registerEntity(a, "selection");
    EXPECT_EQ(s->findEntity("selection"), a);
    EXPECT_EQ(s->findEntity("other"), nullptr);
    EXPECT_TRUE(s->unregisterEntity(a));
    EXPECT_EQ(s->findEntity("selection"), nullptr);
    s->registerEntity(b, "selection");
    EXPECT_EQ(s->entityNames.size(), 1u);  // the dead entry was reused
    EXPECT_EQ(s->findEntity("selection"), b);
    EXPECT_FALSE(s->unregisterEntity(a));  // no longer named anywhere
    delete a;
    EXPECT_EQ(s->findEntity("selection"), b);
    delete b;  // its destructor clears its entry
    EXPECT_EQ(s->findEntity("selection"), nullptr);
}

// One entity may be registered under several names, and its destructor empties every entry that
// points at it, not just the first one found.
TEST_F(EngineStateTest, DestroyedEntityLeavesNoEntryUnderAnyName) {
    CEngineState* s = CEngineState::instance();
    auto* e = new CEntity();
    s->registerEntity(e, "first");
    s->registerEntity(e, "second");
    delete e;
    EXPECT_EQ(s->findEntity("first"), nullptr);
    EXPECT_EQ(s->findEntity("second"), nullptr);
    for (const CEntityName& entry : s->entityNames)
        EXPECT_EQ(entry.entity, nullptr);
}

// Each round registers e as "x" again before clearing. Only codes 0 and 10 empty the registry,
// while 5, 1 and -1 leave the entries in place.
TEST_F(EngineStateTest, ClearEntityNamesOnlyForItsCodes) {
    CEngineState* s = CEngineState::instance();
    CEntity e;
    for (int code : {5, 1, -1, 0, 10}) {
        s->registerEntity(&e, "x");
        s->clearEntityNames(code);
        EXPECT_EQ(s->entityNames.empty(), code == 0 || code == 10) << code;
    }
}

// Every CEntityRef aimed at the target becomes null and invalid when it is deleted, and that
// includes the one held inside owner through setHitEntity. A handle made from nullptr starts
// invalid.
TEST_F(EngineStateTest, HandlesEmptyWhenTheirEntityDies) {
    auto* target = new CEntity();
    CEntityRef first(target), second(target), none(nullptr);
    EXPECT_TRUE(first.valid);
    EXPECT_FALSE(none.valid);
    CEntity owner;
    owner.setHitEntity(target);
    delete target;
    for (const CEntityRef* ref : {&first, &second, &owner.hitEntity}) {
        EXPECT_EQ(ref->get(), nullptr);
        EXPECT_FALSE(ref->valid);
    }

    // A handle aimed elsewhere is left alone by the death of the entity it pointed at before.
    auto* a = new CEntity();
    auto* b = new CEntity();
    CEntityRef moved(a);
    // After aim, moved follows b alone, so deleting a no longer touches it and only b's deletion
    // empties it.
    moved.aim(b);
    delete a;
    EXPECT_EQ(moved.get(), b);
    EXPECT_TRUE(moved.valid);
    delete b;
    EXPECT_EQ(moved.get(), nullptr);
    EXPECT_FALSE(moved.valid);
}

// isKeyDown reads the scripted key table on every call, so setKeyDown shows on the very next
// query. Keys never pressed read as up, since SetUp releases all keys before each test.
TEST_F(EngineStateTest, KeyStateIsLive) {
    EXPECT_FALSE(CEngineState::isKeyDown(VK_F6));
    win32::setKeyDown(VK_F6, true);
    EXPECT_TRUE(CEngineState::isKeyDown(VK_F6));
    EXPECT_FALSE(CEngineState::isKeyDown(VK_LBUTTON));
    win32::setKeyDown(VK_F6, false);
    EXPECT_FALSE(CEngineState::isKeyDown(VK_F6));
}
