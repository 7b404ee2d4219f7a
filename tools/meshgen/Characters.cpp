// The player character, the thrown bird, the pickups (corn, blood drop, golden bird) and the HUD's
// blood-drop icon. Low-poly, flat-shaded solids in a warm palette that matches the sandstone tiles;
// the character is about 12 units tall on a 16-unit cell and faces +z.

#include "tools/meshgen/MediaRegistry.h"
#include "tools/meshgen/MeshBuilder.h"
#include "tools/meshgen/Png.h"

#include <OgreMath.h>

#include <algorithm>
#include <cmath>

using Ogre::Quaternion;
using Ogre::Vector3;

namespace {
// A one-way track through timed poses.
Track poses(const std::vector<std::pair<float, Quaternion>>& keys, const std::vector<float>& lift = {}) {
    Track t;
    for (size_t i = 0; i < keys.size(); ++i)
        t.push_back({keys[i].first, keys[i].second, Vector3(0, lift.empty() ? 0 : lift[i], 0)});
    return t;
}

const Vector3 X = Vector3::UNIT_X, Y = Vector3::UNIT_Y, Z = Vector3::UNIT_Z;

// Bones of the character: torso (at the hips), legs, arms, head. They are independent, so poses
// that bob the body lift the head and arms with it.
enum Bone { Torso, LeftLeg, RightLeg, LeftArm, RightArm, Head, BoneCount };

void playerSkeleton(const MediaOutput& out) {
    SkeletonBuilder s("player.skeleton");
    s.addBone({0, 5, 0});
    s.addBone({1.1f, 5, 0});
    s.addBone({-1.1f, 5, 0});
    s.addBone({2.6f, 8.6f, 0});
    s.addBone({-2.6f, 8.6f, 0});
    s.addBone({0, 9.2f, 0});

    // Standing: a slow breath, arms hanging loose.
    {
        std::vector<Track> t(BoneCount);
        const std::vector<float> breath = {0, 0.12f, 0.18f, 0.08f};
        t[Torso] = loop(2.4f, X, {0, 1, 1.5f, 0.5f}, breath);
        t[LeftLeg] = loop(2.4f, X, {0});
        t[RightLeg] = loop(2.4f, X, {0});
        t[LeftArm] = loop(2.4f, Z, {4, 6, 7, 5}, breath);
        t[RightArm] = loop(2.4f, Z, {-4, -6, -7, -5}, breath);
        t[Head] = loop(2.4f, X, {0, -2, -3, -1}, breath);
        s.animation("idle", 2.4f, t);
    }
    // Running forward: long strides, arms against the legs, a bounce twice a cycle.
    {
        std::vector<Track> t(BoneCount);
        const std::vector<float> bounce = {0, 0.5f, 0, 0.5f};
        t[Torso] = loop(0.6f, X, {10, 12, 10, 12}, bounce);
        t[LeftLeg] = loop(0.6f, X, {-40, 0, 40, 0}, bounce);
        t[RightLeg] = loop(0.6f, X, {40, 0, -40, 0}, bounce);
        t[LeftArm] = loop(0.6f, X, {35, 0, -35, 0}, bounce);
        t[RightArm] = loop(0.6f, X, {-35, 0, 35, 0}, bounce);
        t[Head] = loop(0.6f, X, {-6, -8, -6, -8}, bounce);
        s.animation("run_f", 0.6f, t);
    }
    // Walking backwards: short careful steps.
    {
        std::vector<Track> t(BoneCount);
        const std::vector<float> bounce = {0, 0.2f, 0, 0.2f};
        t[Torso] = loop(1.0f, X, {-4}, bounce);
        t[LeftLeg] = loop(1.0f, X, {20, 0, -20, 0}, bounce);
        t[RightLeg] = loop(1.0f, X, {-20, 0, 20, 0}, bounce);
        t[LeftArm] = loop(1.0f, X, {-12, 0, 12, 0}, bounce);
        t[RightArm] = loop(1.0f, X, {12, 0, -12, 0}, bounce);
        t[Head] = loop(1.0f, X, {3}, bounce);
        s.animation("walk_b", 1.0f, t);
    }
    // Side steps: legs open and close sideways, the body leans into the step.
    for (int side : {1, -1}) {
        std::vector<Track> t(BoneCount);
        const std::vector<float> bounce = {0, 0.3f, 0, 0.3f};
        t[Torso] = loop(0.6f, Z, {-6.0f * side}, bounce);
        t[LeftLeg] = loop(0.6f, Z, {25.0f * side, 0, -10.0f * side, 0}, bounce);
        t[RightLeg] = loop(0.6f, Z, {-10.0f * side, 0, 25.0f * side, 0}, bounce);
        t[LeftArm] = loop(0.6f, Z, {12, 18, 12, 18}, bounce);
        t[RightArm] = loop(0.6f, Z, {-12, -18, -12, -18}, bounce);
        t[Head] = loop(0.6f, Z, {4.0f * side}, bounce);
        // A strafe to the left moves along local +x.
        s.animation(side > 0 ? "strafe_l" : "strafe_r", 0.6f, t);
    }
    // Jump: crouch, spring with the arms thrown up, knees tucked at the top.
    {
        std::vector<Track> t(BoneCount);
        const std::vector<float> lift = {0, -0.6f, 0.4f, 0.2f};
        const std::vector<float> times = {0, 0.1f, 0.3f, 0.6f};
        auto track = [&](const Vector3& axis, const std::vector<float>& a) {
            std::vector<std::pair<float, Quaternion>> k;
            for (size_t i = 0; i < times.size(); ++i)
                k.push_back({times[i], rot(axis, a[i])});
            return poses(k, lift);
        };
        t[Torso] = track(X, {0, 18, -6, 4});
        t[LeftLeg] = track(X, {0, -30, -55, -30});
        t[RightLeg] = track(X, {0, -20, -35, -45});
        t[LeftArm] = track(X, {0, 30, -150, -120});
        t[RightArm] = track(X, {0, 30, -150, -120});
        t[Head] = track(X, {0, 10, -10, 0});
        s.animation("jump", 0.6f, t);
    }
    // Falling: arms and legs flail.
    {
        std::vector<Track> t(BoneCount);
        t[Torso] = loop(0.8f, X, {-15, -20});
        t[LeftLeg] = loop(0.8f, X, {-30, 20, -10, 35});
        t[RightLeg] = loop(0.8f, X, {25, -30, 30, -15});
        t[LeftArm] = loop(0.8f, Z, {120, 150, 100, 160});
        t[RightArm] = loop(0.8f, Z, {-150, -110, -160, -120});
        t[Head] = loop(0.8f, X, {-20, -10});
        s.animation("fall", 0.8f, t);
    }
    // Throw: the right arm swings back and hurls the bird forward over the shoulder.
    {
        std::vector<Track> t(BoneCount);
        auto track = [](const Vector3& axis, const std::vector<std::pair<float, float>>& k) {
            std::vector<std::pair<float, Quaternion>> q;
            for (auto& [time, deg] : k)
                q.push_back({time, rot(axis, deg)});
            return poses(q);
        };
        t[Torso] = track(Y, {{0, 0}, {0.15f, 25}, {0.3f, -20}, {0.4f, 0}});
        t[RightArm] = track(X, {{0, 0}, {0.15f, 60}, {0.25f, -150}, {0.4f, -40}});
        t[LeftArm] = track(X, {{0, 0}, {0.15f, -30}, {0.3f, 20}, {0.4f, 0}});
        t[Head] = track(Y, {{0, 0}, {0.15f, 15}, {0.3f, -10}, {0.4f, 0}});
        s.animation("attack", 0.4f, t);
    }
    s.save(out.meshDir);
}

void playerMesh(const MediaOutput& out) {
    MeshBuilder m("player.mesh");
    // Legs: dark trousers and leather boots.
    for (int side : {1, -1}) {
        m.bone(side > 0 ? LeftLeg : RightLeg);
        const float x0 = side > 0 ? 0.35f : -1.85f, x1 = x0 + 1.5f;
        m.material("Player/Trousers");
        m.box({x0, 1.2f, -0.7f}, {x1, 5.2f, 0.7f});
        m.material("Player/Leather");
        m.box({x0 - 0.1f, 0, -0.8f}, {x1 + 0.1f, 1.4f, 1.3f});
    }
    // Torso: tunic tapering to the shoulders, belt with a brass buckle, a short red cape.
    m.bone(Torso);
    m.material("Player/Tunic");
    m.prism({0, 4.6f, 0}, 2.3f, 2.0f, 4.4f, 8);
    m.material("Player/Leather");
    m.prism({0, 4.9f, 0}, 2.42f, 2.42f, 0.6f, 8, false);
    m.material("Player/Brass");
    m.box({-0.45f, 4.85f, 2.2f}, {0.45f, 5.55f, 2.55f});
    m.material("Player/Cape");
    {
        size_t k = m.mark();
        m.box({-2.1f, 4.2f, -0.25f}, {2.1f, 9.0f, 0.25f});
        m.transformSince(k, rot(X, 12), Vector3(0, 0.8f, -2.6f));
    }
    m.prism({0, 8.8f, 0}, 2.1f, 1.2f, 0.7f, 8);  // collar
    // Arms: sleeves and hands.
    for (int side : {1, -1}) {
        m.bone(side > 0 ? LeftArm : RightArm);
        const float cx = 2.75f * side;
        m.material("Player/Tunic");
        m.box({cx - 0.6f, 6.0f, -0.6f}, {cx + 0.6f, 9.0f, 0.6f});
        m.material("Player/Skin");
        m.box({cx - 0.5f, 4.7f, -0.5f}, {cx + 0.5f, 6.0f, 0.5f});
    }
    // Head: face, hair, eyes and a pointed hood.
    m.bone(Head);
    m.material("Player/Skin");
    m.ellipsoid({0, 10.7f, 0.1f}, {1.55f, 1.75f, 1.55f}, 8, 12);
    m.material("Player/Hair");
    m.ellipsoid({0, 11.2f, -0.35f}, {1.7f, 1.5f, 1.6f}, 6, 12);
    m.material("Player/Eyes");
    m.box({0.45f, 10.8f, 1.45f}, {0.85f, 11.3f, 1.7f});
    m.box({-0.85f, 10.8f, 1.45f}, {-0.45f, 11.3f, 1.7f});
    m.material("Player/Cape");
    {
        size_t k = m.mark();
        m.prism({0, 0, 0}, 1.0f, 0.05f, 2.4f, 6);
        m.transformSince(k, rot(X, -35), Vector3(0, 12.0f, -1.1f));
    }
    m.setSkeleton("player.skeleton");
    m.save(out.meshDir);
}

// A bird facing +z, `size` times the thrown bird's proportions, standing at `at`: body, head, eyes,
// beak, tail and two wings (on bones 1 and 2 when it flaps, else folded along the body).
void birdShape(MeshBuilder& m, const std::string& body, const std::string& beak, const std::string& tip,
               bool flapping, const Vector3& at, float size) {
    auto p = [&](float x, float y, float z) { return at + Vector3(x, y, z) * size; };
    m.bone(flapping ? 0 : -1);
    m.material(body);
    m.ellipsoid(p(0, 0, 0), Vector3(0.7f, 0.65f, 1.25f) * size, 6, 10);
    m.ellipsoid(p(0, 0.45f, 1.1f), Vector3(0.5f, 0.5f, 0.5f) * size, 6, 8);
    size_t k = m.mark();
    m.box(Vector3(-0.5f, -0.05f, -0.9f) * size, Vector3(0.5f, 0.05f, 0.2f) * size);
    m.transformSince(k, rot(X, -12), p(0, 0.1f, -1.1f));
    m.material("Bird/Eye");
    m.box(p(0.38f, 0.55f, 1.3f), p(0.5f, 0.7f, 1.42f));
    m.box(p(-0.5f, 0.55f, 1.3f), p(-0.38f, 0.7f, 1.42f));
    m.material(beak);
    k = m.mark();
    m.prism(Vector3::ZERO, 0.22f * size, 0.02f * size, 0.7f * size, 5);
    m.transformSince(k, rot(X, 90), p(0, 0.4f, 1.5f));
    const float span = flapping ? 2.2f : 0.3f;
    for (int side : {1, -1}) {
        if (flapping)
            m.bone(side > 0 ? 1 : 2);
        const float inner = 0.5f * side, outer = (0.5f + span) * side;
        m.material(body);
        m.box(p(std::min(inner, outer), 0.1f, -0.6f), p(std::max(inner, outer), 0.25f, 0.6f));
        if (flapping) {
            const float end = outer + 0.8f * side;
            m.material(tip);
            m.box(p(std::min(outer, end), 0.12f, -0.4f), p(std::max(outer, end), 0.22f, 0.3f));
        }
    }
}

void bird(const MediaOutput& out) {
    // The node doubles the bird's size in flight: about five units from wing tip to wing tip.
    const float size = 0.7f;
    SkeletonBuilder s("bird_flight.skeleton");
    s.addBone({0, 0, 0});
    s.addBone(Vector3(0.5f, 0.2f, 0) * size);
    s.addBone(Vector3(-0.5f, 0.2f, 0) * size);
    std::vector<Track> t(3);
    t[0] = loop(0.4f, X, {-4, 4}, {0.1f, -0.1f});
    t[1] = loop(0.4f, Z, {50, -35});
    t[2] = loop(0.4f, Z, {-50, 35});
    s.animation("flight", 0.4f, t);
    s.save(out.meshDir);

    MeshBuilder m("bird_flight.mesh");
    birdShape(m, "Bird/Feathers", "Bird/Beak", "Bird/WingTip", true, Vector3::ZERO, size);
    m.setSkeleton("bird_flight.skeleton");
    m.save(out.meshDir);
}

// The hidden golden bird perched on a small stone plinth.
void goldBird(const MediaOutput& out) {
    MeshBuilder m("gold_bird.mesh");
    m.material("Pickup/Plinth");
    m.prism({0, 0, 0}, 2.2f, 1.8f, 1.2f, 8);
    birdShape(m, "Pickup/Gold", "Pickup/Gold", "Pickup/Gold", false, {0, 3.0f, 0}, 1.8f);
    m.save(out.meshDir);
}

// A corn cob standing upright in its green husk.
void corn(const MediaOutput& out) {
    MeshBuilder m("corn.mesh");
    m.material("Pickup/Corn");
    m.ellipsoid({0, 3.6f, 0}, {1.0f, 2.4f, 1.0f}, 8, 10);
    m.material("Pickup/Husk");
    for (int i = 0; i < 4; ++i) {
        size_t k = m.mark();
        m.box({-0.6f, 0, -0.08f}, {0.6f, 3.6f, 0.08f});
        m.transformSince(k, rot(Y, 90.0f * i) * rot(X, 18), rot(Y, 90.0f * i) * Vector3(0, 1.0f, 0.7f));
    }
    m.prism({0, 0.4f, 0}, 0.35f, 0.3f, 1.2f, 6);
    m.save(out.meshDir);
}

// The energy power-up: a floating drop of blood over a dark ring. "fall" tips and spins it as it
// is knocked off its tile.
void energy(const MediaOutput& out) {
    SkeletonBuilder s("energy_powerup.skeleton");
    s.addBone({0, 3.5f, 0});
    s.addBone();  // the ring stays where it is
    std::vector<Track> t(1);
    for (int i = 0; i <= 8; ++i)
        t[0].push_back({i * 0.25f, rot(Y, 90.0f * i) * rot(X, 10.0f * i), Vector3(0, -0.2f * i, 0)});
    s.animation("fall", 2.0f, t);
    s.save(out.meshDir);

    MeshBuilder m("energy_powerup.mesh");
    m.bone(0);
    m.material("Pickup/Blood");
    m.ellipsoid({0, 3.0f, 0}, {1.1f, 1.1f, 1.1f}, 8, 10);
    m.prism({0, 3.3f, 0}, 1.02f, 0.05f, 2.2f, 10, false);
    m.bone(1);
    m.material("Pickup/Plinth");
    m.prism({0, 0, 0}, 1.6f, 1.4f, 0.5f, 10);
    m.setSkeleton("energy_powerup.skeleton");
    m.save(out.meshDir);
}

// The HUD's blood drop: a red drop with a highlight on a transparent ground.
void bloodIcon(const MediaOutput& out) {
    const int n = 64;
    Image img(n, n);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const float u = (x + 0.5f) / n - 0.5f, v = (y + 0.5f) / n;
            // A circle at the bottom, narrowing into a point at the top.
            const float cy = 0.64f, r = 0.3f;
            float inside;
            if (v > cy)
                inside = r - std::sqrt(u * u + (v - cy) * (v - cy));
            else
                inside = r * (v - 0.06f) / (cy - 0.06f) - std::fabs(u);
            const float a = std::clamp(inside * n * 0.8f, 0.0f, 1.0f);
            const float shade = 0.55f + 0.45f * std::clamp(1.0f - (v - 0.2f), 0.0f, 1.0f);
            const float hx = u + 0.1f, hy = v - 0.58f;
            const float glint = std::clamp(1.0f - std::sqrt(hx * hx + hy * hy * 0.5f) / 0.07f, 0.0f, 1.0f);
            img.at(x, y) = mix(Rgba{0.55f * shade, 0.02f, 0.04f, a}, Rgba{1, 0.85f, 0.85f, a}, glint * 0.8f);
        }
    img.savePng(out.textureDir + "/blood_drop.png");
}

void all(const MediaOutput& out) {
    playerSkeleton(out);
    playerMesh(out);
    bird(out);
    goldBird(out);
    corn(out);
    energy(out);
    bloodIcon(out);
}
}  // namespace

REGISTER_MEDIA("characters and pickups", all);
