// Root of everything placed, drawn and moved in the level view. It holds the transform, the
// colour and drawing flags and an optional 2D rigid body through which it collides with the
// other entities of the world. The world owns every entity.
#pragma once

#include "editor/framework/CEngineState.h"
#include "editor/framework/Vector3.h"
#include "editor/framework/ViewArea.h"

#include <cstdint>

class CRigidBody;
class CWorld;
class SpriteBatch;

class CEntity {
public:
    // Bits of collisionFlags and of the trace flags.
    static constexpr std::int32_t kSkipTest = 1;
    static constexpr std::int32_t kSkipGhosts = 4;
    static constexpr std::int32_t kIgnoreLastHit = 8;

    CEntity();
    virtual ~CEntity();
    CEntity(const CEntity&) = delete;
    CEntity& operator=(const CEntity&) = delete;

    // Collision and physics step; nothing without a body. Called right after draw.
    virtual void update();
    virtual void draw() {}
    // Queues what draw would draw into the batch and says true, or says false (the renderer then
    // flushes the batch and calls draw). Only an entity whose draw is one textured quad can.
    virtual bool drawBatched(SpriteBatch&) { return false; }
    // Whether draw leaves the view's matrix as it found it; the renderer sets it again after
    // entities that do not.
    virtual bool keepsView() const { return false; }
    virtual void kill() {}
    // Whether the next draw can put anything inside the view; an entity that does not know
    // where it draws says yes.
    virtual bool meetsView(const ViewArea&) { return true; }

    // Sets the current GL colour for drawing this entity: with its alpha when translucent, with
    // its red, green and blue when coloured, untouched otherwise. True when it set one (the
    // caller resets the colour to white afterwards).
    bool applyColor() const;
    // The colour applyColor sets, without the GL; false when it would set none.
    bool tintOf(float rgba[4]) const;

    void setPosition(float x, float y, float z);
    void setScale(float x, float y, float z);
    void setRotation(float a, float b, float c);
    void setColored(bool on) { colored = on; }
    void setTransparent(bool on) { transparent = on; }
    void setExactSize(bool on) { exactSize = on; }
    void setGhost(bool isGhost, bool isPassive);
    // Sets the collision box and builds a new box body at the entity's position.
    void setSize(float x, float y, float z);
    void setBodyAngle(float degrees);
    void setHitEntity(CEntity* entity);
    // Casts the segment against the other entities' bodies; the distance to the nearest hit,
    // the whole length when nothing is hit.
    float trace(float x0, float y0, float x1, float y1, std::int32_t flags);

    bool isDead() const { return !alive; }
    bool isTransparent() const { return transparent; }
    bool isGhost() const { return ghost; }
    bool hasCollided() const { return collided; }
    bool isExcluded() const { return ghost || passive; }
    CVector3 getPosition() const { return position; }
    CVector3 getScale() const { return scale; }
    float getWidth() const { return static_cast<float>(size[0]) * scale.x; }
    float getHeight() const { return static_cast<float>(size[1]) * scale.y; }
    float getDepth() const { return static_cast<float>(size[2]) * scale.z; }
    CRigidBody* getBody() const { return body; }
    CEntity* getHitEntity() const { return hitEntity.get(); }

    bool alive = true;
    CWorld* world = nullptr;
    CEngineState* state = nullptr;
    CColor color;
    std::int32_t size[3] = {0, 0, 0};
    bool colored = false;
    bool transparent = false;
    bool additive = false;
    bool visible = true;
    bool rotationFromBody = false;
    bool traceHit = false;
    bool collided = false;
    bool ghost = false;
    std::int32_t collisionFlags = kSkipGhosts;
    CVector3 rotation;  // degrees: a about z, then c about x, then b about y
    CVector3 scale{1.0f, 1.0f, 1.0f};
    bool exactSize = false;
    bool passive = false;
    CEntityRef hitEntity;
    CVector3 position;
    CRigidBody* body = nullptr;
    float hitNormal[2] = {0.0f, 0.0f};
    float hitPoint[2] = {0.0f, 0.0f};
};
