/*
 * Runs an editor entity's physics, collision tests, ray traces and tint on a rigid body, the
 * world's entity list and the engine state. update tests the body against other solid entities,
 * integrates it over the engine time step and copies the result back into position and rotation.
 * trace casts a segment against other bodies and keeps the nearest hit. Both record what they hit
 * in hitEntity, a handle the engine state empties when that entity dies.
 */
#include "editor/framework/CEntity.h"

#include "editor/framework/CWorld.h"
#include "editor/framework/GLContext.h"
#include "editor/framework/physics/RigidBody.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

namespace {
constexpr float kDegreesToRadians = 0.017453292f;
constexpr float kRadiansToDegrees = 57.295776f;
}  // namespace

CEntity::CEntity() : world(CWorld::instance()), state(CEngineState::instance()) {
    // An entity's own hit handle starts valid with no target.
    hitEntity.valid = true;
}

CEntity::~CEntity() {
    alive = false;
    CEngineState* s = CEngineState::instance();
    // Names and handles are cleared before the body is deleted, so no registry entry or handle
    // keeps a pointer to this entity.
    s->unregisterEntity(this);
    s->invalidateHandles(this);
    delete body;
    body = nullptr;
}

void CEntity::update() {
    if (!body)
        return;
    // The hit handle is cleared but keeps its valid flag, and it is filled again only by a
    // collision in this step.
    collided = false;
    CEntity* previousHit = hitEntity.get();
    hitEntity.aim(nullptr);
    const float dt = state->timeStep;

    // A ghost, or an entity with kSkipTest set, still integrates its body and only skips the
    // collision tests.
    if (!ghost && !(collisionFlags & kSkipTest)) {
        // Every entity is tested; the handle ends on the colliding entity with the lowest index.
        for (std::size_t i = world->entities.size(); i-- > 0;) {
            CEntity* other = world->entities.at(i);
            // Passive entities are never collided against here, though trace can still hit them.
            if (other == this || !other->body || other->passive || other->ghost)
                continue;
            if ((collisionFlags & kIgnoreLastHit) && other == previousHit)
                continue;
            if (body->collide(*other->body, dt)) {
                setHitEntity(other);
                collided = true;
            }
        }
    }

    body->integrate(dt);

    // Radians become degrees that are wrapped by one turn only: -0.5 rad gives -28.6, then 331.4,
    // while an angle more than one turn out of range stays out of range.
    if (rotationFromBody) {
        float angle = body->orientation * kRadiansToDegrees;
        if (angle < 0)
            angle += 360.0f;
        else if (angle > 360.0f)
            angle -= 360.0f;
        rotation.x = angle;
    } else {
        // Otherwise the entity's own rotation drives the body and its spin is zeroed, so the body
        // cannot turn on its own.
        body->setOrientation(rotation.x * kDegreesToRadians);
        body->angularVelocity = 0.0f;
    }
    // Only x and y follow the body, and z keeps the value setPosition gave it.
    position.x = body->position.x;
    position.y = body->position.y;
}

bool CEntity::tintOf(float rgba[4]) const {
    // Channels that are not enabled read as 1, so a transparent but uncoloured entity with alpha
    // 0.5 gives {1, 1, 1, 0.5}.
    if (!(transparent || colored))
        return false;
    rgba[0] = colored ? color.r : 1.0f;
    rgba[1] = colored ? color.g : 1.0f;
    rgba[2] = colored ? color.b : 1.0f;
    rgba[3] = transparent ? color.a : 1.0f;
    return true;
}

bool CEntity::applyColor() const {
    float rgba[4];
    if (!tintOf(rgba) || !glContextCurrent())
        return false;
    glColor4fv(rgba);
    return true;
}

void CEntity::setPosition(float x, float y, float z) {
    position = {x, y, z};
    if (body)
        body->setPosition(x, y);
}

void CEntity::setScale(float x, float y, float z) {
    // The scale is read only by setSize, so it must be set before setSize to affect the body.
    scale = {x, y, z};
}

void CEntity::setRotation(float a, float b, float c) {
    rotation = {a, b, c};
}

void CEntity::setGhost(bool isGhost, bool isPassive) {
    ghost = isGhost;
    passive = isPassive;
}

void CEntity::setSize(float x, float y, float z) {
    const float values[3] = {x, y, z};
    const float scales[3] = {scale.x, scale.y, scale.z};
    for (int i = 0; i < 3; ++i) {
        // Without exactSize each side shrinks to 87 percent, is truncated, and is at least 1: 32
        // at scale 1 gives 27.84, so 27.
        if (exactSize)
            size[i] = static_cast<std::int32_t>(values[i] * scales[i]);
        else
            size[i] = std::max(1, static_cast<std::int32_t>(values[i] * 0.87f * scales[i]));
    }
    // The body is rebuilt from the first two sides only, and the old body's state is not carried
    // over apart from the position set next.
    delete body;
    body =
        new CRigidBody(Vector2f{0.0f, 0.0f}, 0.4f, static_cast<float>(size[0]), static_cast<float>(size[1]));
    body->setPosition(position.x, position.y);
}

void CEntity::setBodyAngle(float degrees) {
    if (body)
        body->setOrientation(degrees * kDegreesToRadians);
}

void CEntity::setHitEntity(CEntity* entity) {
    if (!entity)
        return;
    hitEntity.aim(entity);
    hitEntity.valid = true;
}

float CEntity::trace(float x0, float y0, float x1, float y1, std::int32_t flags) {
    traceHit = false;
    hitPoint[0] = x1;
    hitPoint[1] = y1;
    CEntity* previousHit = hitEntity.get();
    hitEntity.aim(nullptr);
    hitEntity.valid = true;

    const float dx = x1 - x0, dy = y1 - y0;
    // A hit counts only when it is nearer than the nearest so far, so one at exactly the segment's
    // end (fraction 1) never counts.
    float nearest = 1.0f;
    if (!(flags & kSkipTest)) {
        for (std::size_t i = world->entities.size(); i-- > 0;) {
            CEntity* other = world->entities.at(i);
            // Unlike update, trace tests passive entities, and it skips ghosts only when
            // kSkipGhosts is set.
            if (other == this || ((flags & kSkipGhosts) && other->ghost) ||
                ((flags & kIgnoreLastHit) && other == previousHit) || !other->body)
                continue;
            Vector2f normal;
            float fraction = 1.0f;
            if (other->body->raycast({x0, y0}, {x1, y1}, 1.0f, normal, fraction) && fraction < nearest) {
                setHitEntity(other);
                traceHit = true;
                hitPoint[0] = x0 + fraction * dx;
                hitPoint[1] = y0 + fraction * dy;
                hitNormal[0] = normal.x;
                hitNormal[1] = normal.y;
                nearest = fraction;
            }
        }
    }
    // Returns the distance to the nearest hit, or the whole length when nothing is hit: from (0,0)
    // to (3,4), a hit at fraction 0.5 gives 2.5, and no hit gives 5.
    return std::sqrt(dx * dx + dy * dy) * nearest;
}
