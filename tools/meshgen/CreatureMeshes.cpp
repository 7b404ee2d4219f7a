// The creatures: the demon (a horned, red-skinned brute about 14 units tall with burning hair), the
// rabbit (a small grey-brown hare with long ears) and the snakes (a black and a white one, a coiled
// body about a cell long). All face +z at yaw 0, stand on y = 0 and use the flat-shaded style of the
// player. Every animation the game asks for exists in the skeletons.

#include "tools/meshgen/MediaRegistry.h"
#include "tools/meshgen/MeshBuilder.h"

#include <OgreMath.h>

#include <cmath>

using Ogre::Quaternion;
using Ogre::Vector3;

namespace {
const Vector3 AxisX = Vector3::UNIT_X, AxisY = Vector3::UNIT_Y, AxisZ = Vector3::UNIT_Z;

// ---- demon

enum DemonBone { DTorso, DLeftLeg, DRightLeg, DLeftArm, DRightArm, DHead, DTail, DemonBones };

void demonSkeleton(const MediaOutput& out) {
    SkeletonBuilder s("demon.skeleton");
    s.addBone({0, 6.5f, 0});
    s.addBone({1.6f, 6.5f, 0});
    s.addBone({-1.6f, 6.5f, 0});
    s.addBone({3.6f, 12.0f, 0});
    s.addBone({-3.6f, 12.0f, 0});
    s.addBone({0, 12.8f, 0.6f});
    s.addBone({0, 6.0f, -1.6f});

    auto tracks = [](float length, const std::vector<float>& torso, const std::vector<float>& legL,
                     const std::vector<float>& legR, const std::vector<float>& armL,
                     const std::vector<float>& armR, const std::vector<float>& head,
                     const std::vector<float>& tail, const std::vector<float>& lift) {
        std::vector<Track> t(DemonBones);
        t[DTorso] = loop(length, AxisX, torso, lift);
        t[DLeftLeg] = loop(length, AxisX, legL, lift);
        t[DRightLeg] = loop(length, AxisX, legR, lift);
        t[DLeftArm] = loop(length, AxisX, armL, lift);
        t[DRightArm] = loop(length, AxisX, armR, lift);
        t[DHead] = loop(length, AxisX, head, lift);
        t[DTail] = loop(length, AxisY, tail, lift);
        return t;
    };
    // Hunched breathing, the tail swinging slowly.
    s.animation("idle", 2.0f,
                tracks(2.0f, {8, 10, 11, 9}, {0}, {0}, {-6, -8, -9, -7}, {-6, -8, -9, -7}, {-4, -6, -2, -4},
                       {-20, 0, 20, 0}, {0, 0.2f, 0.3f, 0.1f}));
    // Heavy stomping run, body low and forward.
    s.animation("run", 0.7f,
                tracks(0.7f, {18, 20, 18, 20}, {-35, 0, 35, 0}, {35, 0, -35, 0}, {30, 0, -30, 0},
                       {-30, 0, 30, 0}, {-12, -14, -12, -14}, {-15, 15}, {0, 0.6f, 0, 0.6f}));
    // Shoot: the right arm thrusts forward and flings the fire.
    s.animation("shoot", 0.6f,
                tracks(0.6f, {10, 4, 14}, {0}, {0}, {-10, -20, -10}, {-40, -95, -60}, {-8, -16, -8},
                       {0, 10, -10}, {0}));
    // Push: both arms shove forward with the body behind them.
    s.animation("push", 0.4f,
                tracks(0.4f, {5, 25, 15}, {10, -20, 0}, {-10, 20, 0}, {-30, -85, -60}, {-30, -85, -60},
                       {0, -10, -5}, {0, 25, -25}, {0, 0.3f, 0}));
    // Jump: legs tucked, arms thrown up.
    s.animation("jump", 0.6f,
                tracks(0.6f, {-5, 5}, {-40, -50}, {-30, -45}, {-140, -120}, {-140, -120}, {-10, 0}, {30, 40},
                       {0.5f, 0.8f}));
    // Fall: arms and legs flailing, the tail whipping.
    s.animation("fall", 0.8f,
                tracks(0.8f, {-15, -25}, {-30, 25, -10, 35}, {25, -30, 30, -15}, {-160, -120, -170, -110},
                       {-120, -170, -110, -160}, {-20, -10}, {-40, 40}, {0}));
    s.save(out.meshDir);
}

void demonMesh(const MediaOutput& out) {
    MeshBuilder m("demon.mesh");
    // Legs: thick thighs and dark hooves.
    for (int side : {1, -1}) {
        m.bone(side > 0 ? DLeftLeg : DRightLeg);
        const float cx = 1.7f * side;
        m.material("Demon/Skin");
        m.prism({cx, 1.4f, 0}, 1.1f, 1.4f, 5.4f, 6);
        m.material("Demon/Hoof");
        m.box({cx - 1.1f, 0, -1.0f}, {cx + 1.1f, 1.5f, 1.6f});
    }
    // Torso: a broad chest over a narrow waist, a darker belly plate and a loincloth.
    m.bone(DTorso);
    m.material("Demon/Skin");
    m.prism({0, 6.0f, 0}, 2.4f, 3.8f, 6.5f, 8);
    m.material("Demon/Belly");
    m.box({-1.8f, 6.6f, 1.9f}, {1.8f, 10.6f, 2.7f});
    m.material("Demon/Hoof");
    m.prism({0, 5.6f, 0}, 2.7f, 2.6f, 1.4f, 8);
    // Arms: long, with black claws.
    for (int side : {1, -1}) {
        m.bone(side > 0 ? DLeftArm : DRightArm);
        const float cx = 4.2f * side;
        m.material("Demon/Skin");
        m.box({cx - 0.9f, 6.4f, -0.9f}, {cx + 0.9f, 12.6f, 0.9f});
        m.material("Demon/Claw");
        for (int c = -1; c <= 1; ++c) {
            size_t k = m.mark();
            m.prism(Vector3::ZERO, 0.3f, 0.02f, 1.4f, 4);
            m.transformSince(k, rot(AxisX, 180), Vector3(cx + 0.55f * c, 6.5f, 0.3f));
        }
    }
    // Head: a heavy brow, glowing eyes, a fanged jaw and two curved horns.
    m.bone(DHead);
    m.material("Demon/Skin");
    m.ellipsoid({0, 14.4f, 0.8f}, {1.9f, 2.0f, 1.9f}, 8, 12);
    m.box({-1.4f, 12.6f, 1.2f}, {1.4f, 13.6f, 2.7f});
    m.material("Demon/Eyes");
    m.box({0.5f, 14.6f, 2.35f}, {1.25f, 15.1f, 2.65f});
    m.box({-1.25f, 14.6f, 2.35f}, {-0.5f, 15.1f, 2.65f});
    m.material("Demon/Horn");
    for (int side : {1, -1}) {
        size_t k = m.mark();
        m.prism(Vector3::ZERO, 0.6f, 0.05f, 3.6f, 6);
        m.transformSince(k, rot(AxisZ, -40.0f * side) * rot(AxisX, -20), Vector3(1.3f * side, 15.6f, 0.4f));
        // A fang hanging from the jaw on this side.
        k = m.mark();
        m.prism(Vector3::ZERO, 0.18f, 0.02f, 0.9f, 4);
        m.transformSince(k, rot(AxisX, 180), Vector3(0.6f * side, 12.7f, 2.5f));
    }
    // Tail: a tapering whip with an arrow tip.
    m.bone(DTail);
    m.material("Demon/Skin");
    {
        size_t k = m.mark();
        m.prism(Vector3::ZERO, 0.6f, 0.2f, 6.0f, 6);
        m.transformSince(k, rot(AxisX, -115), Vector3(0, 6.0f, -1.6f));
    }
    m.material("Demon/Claw");
    {
        size_t k = m.mark();
        m.prism(Vector3::ZERO, 0.9f, 0.02f, 1.4f, 3);
        m.transformSince(k, rot(AxisX, -115), Vector3(0, 3.5f, -7.0f));
    }
    m.setSkeleton("demon.skeleton");
    m.save(out.meshDir);
}

// ---- rabbit

enum RabbitBone { RBody, RHead, RLeftEar, RRightEar, RFrontLegs, RBackLegs, RabbitBones };

void rabbitSkeleton(const MediaOutput& out) {
    SkeletonBuilder s("rabbit.skeleton");
    s.addBone({0, 2.4f, 0});
    s.addBone({0, 4.0f, 1.8f});
    s.addBone({0.5f, 5.6f, 1.6f});
    s.addBone({-0.5f, 5.6f, 1.6f});
    s.addBone({0, 1.6f, 1.6f});
    s.addBone({0, 1.8f, -1.2f});
    auto tracks = [](float length, const std::vector<float>& body, const std::vector<float>& head,
                     const std::vector<float>& earL, const std::vector<float>& earR,
                     const std::vector<float>& front, const std::vector<float>& back,
                     const std::vector<float>& lift) {
        std::vector<Track> t(RabbitBones);
        t[RBody] = loop(length, AxisX, body, lift);
        t[RHead] = loop(length, AxisX, head, lift);
        t[RLeftEar] = loop(length, AxisZ, earL, lift);
        t[RRightEar] = loop(length, AxisZ, earR, lift);
        t[RFrontLegs] = loop(length, AxisX, front, lift);
        t[RBackLegs] = loop(length, AxisX, back, lift);
        return t;
    };
    // Sitting: the nose sniffs, the ears twitch now and then.
    s.animation("idle", 1.6f,
                tracks(1.6f, {0, 1, 0, 1}, {0, -5, 0, -5, 0, 0}, {0, 0, 0, -15, 0, 0}, {0, 0, 0, 0, 0, 15},
                       {0}, {0}, {0, 0.05f}));
    // Hop: the hind legs kick out, the front legs reach, the ears fly back.
    s.animation("jump", 0.5f,
                tracks(0.5f, {10, -15, 5}, {5, -5, 0}, {-10, -30, -15}, {10, 30, 15}, {20, -45, 10},
                       {-20, 60, 10}, {0}));
    // Falling: the body turns over, legs paddling, ears up.
    s.animation("fall", 0.6f,
                tracks(0.6f, {-20, -30}, {-15, -25}, {20, 35}, {-20, -35}, {-60, 30}, {50, -40}, {0}));
    s.save(out.meshDir);
}

void rabbitMesh(const MediaOutput& out) {
    MeshBuilder m("rabbit.mesh");
    m.bone(RBody);
    m.material("Rabbit/Fur");
    m.ellipsoid({0, 2.4f, -0.2f}, {1.7f, 1.9f, 2.3f}, 8, 12);
    m.material("Rabbit/Belly");
    m.ellipsoid({0, 2.2f, 0.9f}, {1.2f, 1.4f, 1.3f}, 6, 10);
    m.ellipsoid({0, 2.8f, -2.4f}, {0.7f, 0.7f, 0.7f}, 6, 8);  // tail
    m.bone(RHead);
    m.material("Rabbit/Fur");
    m.ellipsoid({0, 4.3f, 2.2f}, {1.1f, 1.1f, 1.3f}, 8, 10);
    m.material("Rabbit/Eye");
    m.box({0.75f, 4.5f, 2.6f}, {1.05f, 4.9f, 3.0f});
    m.box({-1.05f, 4.5f, 2.6f}, {-0.75f, 4.9f, 3.0f});
    m.material("Rabbit/Nose");
    m.box({-0.25f, 4.0f, 3.35f}, {0.25f, 4.35f, 3.55f});
    for (int side : {1, -1}) {
        m.bone(side > 0 ? RLeftEar : RRightEar);
        m.material("Rabbit/Fur");
        m.box({0.5f * side - 0.35f, 5.0f, 1.45f}, {0.5f * side + 0.35f, 8.4f, 1.75f});
        m.material("Rabbit/Nose");
        m.box({0.5f * side - 0.2f, 5.4f, 1.76f}, {0.5f * side + 0.2f, 8.0f, 1.8f});
    }
    m.material("Rabbit/Fur");
    m.bone(RFrontLegs);
    for (int side : {1, -1})
        m.box({0.7f * side - 0.35f, 0, 1.4f}, {0.7f * side + 0.35f, 1.8f, 2.0f});
    m.bone(RBackLegs);
    for (int side : {1, -1})
        m.box({1.2f * side - 0.45f, 0, -1.8f}, {1.2f * side + 0.45f, 1.0f, 0.6f});
    m.setSkeleton("rabbit.skeleton");
    m.save(out.meshDir);
}

// ---- snakes

const int SnakeSegments = 6;

// The body lies along z from the tail (z = -7) to the raised head (z = 6): six segments, each on
// its own bone, so "attack" can send a wave down the body while the head rears and strikes.
void snakeSkeleton(const MediaOutput& out) {
    SkeletonBuilder s("snake.skeleton");
    for (int i = 0; i < SnakeSegments; ++i)
        s.addBone({0, 1.0f, -7.0f + 2.4f * i});
    std::vector<Track> t(SnakeSegments);
    const float length = 1.2f;
    for (int i = 0; i < SnakeSegments - 1; ++i) {
        // The same sway on every segment, a sixth of a cycle later toward the tail.
        std::vector<float> sway;
        for (int k = 0; k < 6; ++k)
            sway.push_back(22.0f * std::sin((k - i) * Ogre::Math::TWO_PI / 6));
        t[i] = loop(length, AxisY, sway);
    }
    t[SnakeSegments - 1] = loop(length, AxisX, {0, -10, -25, 15, 0, -5}, {0, 0.3f, 0.6f, 0.1f, 0, 0});
    s.animation("attack", length, t);
    s.save(out.meshDir);
}

void snakeMesh(const MediaOutput& out, const std::string& file, const std::string& scales,
               const std::string& belly) {
    MeshBuilder m(file);
    for (int i = 0; i < SnakeSegments - 1; ++i) {
        m.bone(i);
        const float z = -7.0f + 2.4f * i, r = 0.6f + 0.12f * i;
        m.material(scales);
        m.ellipsoid({0, r, z + 1.2f}, {r * 1.1f, r, 1.6f}, 6, 10);
        m.material(belly);
        m.box({-r * 0.8f, 0, z + 0.2f}, {r * 0.8f, 0.25f, z + 2.2f});
    }
    m.bone(SnakeSegments - 1);
    const float z = -7.0f + 2.4f * (SnakeSegments - 1);
    m.material(scales);
    m.prism({0, 0.5f, z}, 1.1f, 0.9f, 2.6f, 8);  // the raised neck
    m.ellipsoid({0, 3.6f, z + 1.2f}, {1.4f, 1.0f, 2.0f}, 8, 10);
    m.material("Snake/Eye");
    m.box({0.9f, 3.9f, z + 1.8f}, {1.3f, 4.3f, z + 2.3f});
    m.box({-1.3f, 3.9f, z + 1.8f}, {-0.9f, 4.3f, z + 2.3f});
    m.material("Snake/Tongue");
    m.box({-0.1f, 3.2f, z + 3.0f}, {0.1f, 3.3f, z + 4.2f});
    m.setSkeleton("snake.skeleton");
    m.save(out.meshDir);
}

void all(const MediaOutput& out) {
    demonSkeleton(out);
    demonMesh(out);
    rabbitSkeleton(out);
    rabbitMesh(out);
    snakeSkeleton(out);
    snakeMesh(out, "snake_black.mesh", "Snake/BlackScales", "Snake/BlackBelly");
    snakeMesh(out, "snake_white.mesh", "Snake/WhiteScales", "Snake/WhiteBelly");
}
}  // namespace

REGISTER_MEDIA("creatures", all);
