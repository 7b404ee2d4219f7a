// A small self-moving quad with a lifetime, in time-step units. Abstract: each concrete particle
// supplies its per-frame behaviour in update(). The world draws, moves and expires particles.
#pragma once

#include "editor/framework/Vector3.h"

class CBitmap;
class CEngineState;
class CWorld;

class CParticle {
public:
    CParticle();
    // Virtual so that particles owning resources of their own are freed whole by the world.
    virtual ~CParticle() = default;
    CParticle(const CParticle&) = delete;
    CParticle& operator=(const CParticle&) = delete;

    virtual void update() = 0;
    // Moves by the velocity over one time step and ages; dies when its life runs out.
    void move();
    void draw();
    bool isDead() const { return !alive; }
    void setPosition(float x, float y, float z) { position = {x, y, z}; }
    void setImage(CBitmap* bitmap) { image = bitmap; }

    bool alive = true;
    CVector3 position;
    CVector3 velocity;  // level units per time-step unit
    CColor color;
    float life = 16.0f;
    float size = 1.0f;  // the concrete particle sets its own
    bool moving = true;
    CBitmap* image = nullptr;  // owned by the world's texture list
    CWorld* world = nullptr;
    CEngineState* state = nullptr;
};
