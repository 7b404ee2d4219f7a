// Meshes of the level's tiles, the trigger marker and the clouds. One cell is 16 units; the walking
// surface is y = 0; every floor piece is a stone slab 4 units deep, inset a little so the grid reads.

#include "tools/meshgen/MediaRegistry.h"
#include "tools/meshgen/MeshBuilder.h"

#include <OgreMath.h>

#include <cmath>

using Ogre::Quaternion;
using Ogre::Vector3;

namespace {
const float H = 7.8f;  // half width of a floor slab
const float full[4] = {0, 0, 1, 1};

void floorSlab(MeshBuilder& m, const std::string& top, const std::string& side, float depth = 4) {
    m.material(top);
    m.quad({-H, 0, H}, {H, 0, H}, {H, 0, -H}, {-H, 0, -H});
    m.material(side);
    const float s[4] = {0, 0, 1, depth / 16};
    // Open at the top, under the textured top quad: a face just below it would show through it
    // from afar, where the depth buffer can no longer tell the two apart.
    m.slab({-H, -depth, -H}, {H, 0, H}, nullptr, s, full);
}

Quaternion about(const Vector3& axis, float degrees) {
    return Quaternion(Ogre::Degree(degrees), axis);
}

void savePoint(const MediaOutput& out) {
    MeshBuilder m("platform_save.mesh");
    floorSlab(m, "Tiles/Stone", "Tiles/Stone");
    m.material("Tiles/SaveRune");
    m.prism({0, 0, 0}, 6.5f, 6.0f, 0.6f, 12);
    m.material("Tiles/Stone");
    for (int i = 0; i < 4; ++i) {
        size_t k = m.mark();
        m.box({5.5f, 0, -0.8f}, {7.5f, 1.6f, 0.8f});
        m.transformSince(k, about(Vector3::UNIT_Y, 45.0f + 90.0f * i), Vector3::ZERO);
    }
    m.save(out.meshDir);
}

void gate(const MediaOutput& out) {
    MeshBuilder m("door.mesh");
    floorSlab(m, "Tiles/Stone", "Tiles/Stone");
    m.material("Tiles/Door");
    m.box({-7.5f, 0, -2}, {-4.5f, 22, 2});
    m.box({4.5f, 0, -2}, {7.5f, 22, 2});
    m.box({-8.5f, 22, -2.5f}, {8.5f, 25, 2.5f});
    m.box({-3, 25, -1.5f}, {3, 27, 1.5f});
    m.material("Tiles/SaveRune");
    m.box({-4.5f, 0, -1}, {4.5f, 0.3f, 1});
    m.save(out.meshDir);
}

// A two-faced slab on bone 0 of the given skeleton: the atlas' left half is the walkable face,
// its right half the underside, which turned up is a pit ringed by thorns. The slab is `depth` deep
// below its top.
void twoFacedPlatform(const MediaOutput& out, const std::string& stem, const std::string& material,
                      SkeletonBuilder& skeleton, float depth) {
    skeleton.save(out.meshDir);
    MeshBuilder m(stem + ".mesh");
    m.bone(0);
    m.material(material);
    const float top[4] = {0, 0, 0.5f, 1}, under[4] = {0.5f, 0, 1, 1}, side[4] = {0.5f, 0, 0.55f, 1};
    m.slab({-H, -depth, -H}, {H, 0, H}, top, side, under);
    m.setSkeleton(stem + ".skeleton");
    m.save(out.meshDir);
}

void flipPlatform(const MediaOutput& out) {
    SkeletonBuilder s("platform_flip.skeleton");
    s.addBone();
    // The platform turns its node itself; this clip is only a gentle settle the engine may show.
    s.animation("platform_flipping", 0.6f,
                {{{0, Quaternion::IDENTITY, Vector3::ZERO},
                  {0.3f, Quaternion::IDENTITY, Vector3(0, -0.4f, 0)},
                  {0.6f, Quaternion::IDENTITY, Vector3::ZERO}}});
    // It turns about its top face: a thin plate turned over lies almost level with the ground, a
    // hole in it rather than a block on it.
    twoFacedPlatform(out, "platform_flip", "platform_flip_material0", s, 0.8f);
}

// The linked platform turns over by its clip, about the slab's centre.
void linkedPlatform(const MediaOutput& out) {
    SkeletonBuilder s("linked_plattform.skeleton");
    s.addBone(Vector3(0, -1.5f, 0));
    std::vector<SkeletonBuilder::Key> keys;
    for (int i = 0; i <= 4; ++i)
        keys.push_back({i * 0.25f, about(Vector3::UNIT_X, 45.0f * i), Vector3::ZERO});
    s.animation("linked_flip", 1.0f, {keys});
    twoFacedPlatform(out, "linked_plattform", "Tiles/Linked", s, 3);
}

void crackedPlatform(const MediaOutput& out) {
    {
        MeshBuilder m("platform_cracked.mesh");
        floorSlab(m, "Tiles/Cracked", "Tiles/Stone", 3);
        m.save(out.meshDir);
    }
    // Six shards, each on its own bone, that drop and tumble.
    SkeletonBuilder s("platform_cracked_piece.skeleton");
    MeshBuilder m("platform_cracked_piece.mesh");
    m.material("Tiles/Cracked");
    std::vector<std::vector<SkeletonBuilder::Key>> tracks;
    int n = 0;
    for (int ix = 0; ix < 3; ++ix)
        for (int iz = 0; iz < 2; ++iz, ++n) {
            float x0 = -H + ix * (2 * H / 3), x1 = x0 + 2 * H / 3 - 0.2f;
            float z0 = -H + iz * H, z1 = z0 + H - 0.2f;
            Vector3 centre((x0 + x1) / 2, -1.5f, (z0 + z1) / 2);
            int b = s.addBone(centre);
            m.bone(b);
            const float t[4] = {(x0 + H) / 16, (z0 + H) / 16, (x1 + H) / 16, (z1 + H) / 16};
            m.slab({x0, -3, z0}, {x1, 0, z1}, t, t, t);
            float drop = 70.0f + 15.0f * ((n * 7) % 4);
            Vector3 axis = Vector3(std::cos(n * 1.3f), 0.3f, std::sin(n * 1.3f)).normalisedCopy();
            tracks.push_back(
                {{0, Quaternion::IDENTITY, Vector3::ZERO},
                 {0.15f, about(axis, 8), Vector3(0, -1.0f, 0)},
                 {0.8f, about(axis, 90 + 20 * n), Vector3(centre.x * 0.2f, -drop * 0.4f, centre.z * 0.2f)},
                 {1.5f, about(axis, 200 + 30 * n), Vector3(centre.x * 0.5f, -drop, centre.z * 0.5f)}});
        }
    s.animation("platform_cracking", 1.5f, tracks);
    s.save(out.meshDir);
    m.setSkeleton("platform_cracked_piece.skeleton");
    m.save(out.meshDir);
}

void lowWall(const MediaOutput& out) {
    MeshBuilder m("platform_low_wall.mesh");
    floorSlab(m, "Tiles/Stone", "Tiles/Stone");
    m.material("Tiles/Brick");
    m.box({-H, 0, -2}, {H, 5, 2});
    m.box({-H - 0.2f, 5, -2.4f}, {H + 0.2f, 5.8f, 2.4f});
    m.save(out.meshDir);
}

void tornado(const MediaOutput& out, const std::string& name, const std::string& material, float turn) {
    std::string skel = name.substr(0, name.size() - 5) + ".skeleton";
    SkeletonBuilder s(skel);
    s.addBone();  // the funnel, spinning
    s.addBone();  // the floor, still
    std::vector<SkeletonBuilder::Key> keys;
    for (int i = 0; i <= 4; ++i)
        keys.push_back({i * 0.25f, about(Vector3::UNIT_Y, turn * 90.0f * i), Vector3::ZERO});
    s.animation("tornadoclip", 1.0f, {keys});
    s.save(out.meshDir);

    MeshBuilder m(name);
    m.bone(1);
    floorSlab(m, "Tiles/Stone", "Tiles/Stone");
    m.bone(0);
    m.material(material);
    // Three nested funnels, widening upwards.
    m.prism({0, 0.2f, 0}, 1.5f, 7.5f, 26, 16, false, 2);
    m.prism({0, 2, 0}, 1.0f, 5.5f, 20, 12, false, 1.5f);
    m.prism({0, 4, 0}, 0.6f, 3.5f, 13, 10, false, 1);
    m.setSkeleton(skel);
    m.save(out.meshDir);
}

void jumpPlatform(const MediaOutput& out) {
    MeshBuilder m("platform_jump.mesh");
    floorSlab(m, "Tiles/Jump", "Tiles/Stone");
    m.material("Tiles/SaveRune");
    m.prism({0, 0, 0}, 5, 4.2f, 1.2f, 6);
    m.save(out.meshDir);
}

void groundBase(MeshBuilder& m) {
    floorSlab(m, "Tiles/Grass", "Tiles/Earth", 5);
}

void ground(const MediaOutput& out) {
    {
        MeshBuilder m("platform_ground_stalaktit_base.mesh");
        groundBase(m);
        m.material("Tiles/Earth");
        // A rock hanging under the floating cell.
        size_t k = m.mark();
        m.prism({0, -22, 0}, 0.3f, 6.5f, 17, 7, false, 2);
        m.transformSince(k, Quaternion::IDENTITY, Vector3(0.5f, 0, -0.4f));
        m.save(out.meshDir);
    }
    {
        // Grass tufts drawn with alpha rejection; they cast no shadow.
        MeshBuilder m("platform_ground_stalaktit_alpha.mesh");
        m.material("Tiles/Vines");
        for (int i = 0; i < 5; ++i) {
            size_t k = m.mark();
            m.quad({-2.5f, 0, 0}, {2.5f, 0, 0}, {2.5f, 3.5f, 0}, {-2.5f, 3.5f, 0});
            m.quad({2.5f, 0, 0}, {-2.5f, 0, 0}, {-2.5f, 3.5f, 0}, {2.5f, 3.5f, 0});
            m.transformSince(k, about(Vector3::UNIT_Y, 37.0f * i),
                             Vector3(5.5f * std::cos(i * 2.3f), 0, 5.5f * std::sin(i * 2.3f)));
        }
        m.save(out.meshDir);
    }
    {
        MeshBuilder m("platform_ground_sp.mesh");
        groundBase(m);
        m.material("Tiles/Stone");
        m.box({3, 0, 3}, {6, 1.2f, 5.5f});
        m.box({-6, 0, -4}, {-4.3f, 0.8f, -2});
        m.save(out.meshDir);
    }
}

void pillars(const MediaOutput& out) {
    {
        // A stone post with a fire bowl on top at height 8 (the torch sits there).
        MeshBuilder m("pillar.mesh");
        floorSlab(m, "Tiles/Stone", "Tiles/Stone");
        m.material("Tiles/Brick");
        m.box({-3, 0, -3}, {3, 6.5f, 3});
        m.material("Tiles/Door");
        m.prism({0, 6.5f, 0}, 2.5f, 4.0f, 1.5f, 8);
        m.save(out.meshDir);
    }
    {
        // A huge column rising from the depths, its capital is the walkable cell. The capital stands at
        // any angle, so its corners reach over the neighbouring cells: its top lies a hair below theirs,
        // or the two tops would fight for the same pixels.
        MeshBuilder m("big_pillar.mesh");
        m.material("Tiles/Stone");
        m.box({-H, -3, -H}, {H, -0.02f, H});
        m.material("Tiles/Door");
        m.prism({0, -140, 0}, 5.5f, 6.5f, 137, 10, false, 8);
        m.prism({0, -9, 0}, 6.5f, 9.0f, 6, 10, false);
        m.save(out.meshDir);
    }
}

void walls(const MediaOutput& out) {
    {
        // A wall post blocks its whole cell, so it fills it: a row of them stands as one solid wall
        // and a missing post reads as the opening it is.
        MeshBuilder m("wallbase.mesh");
        m.material("Tiles/Brick");
        m.box({-8, -4, -8}, {8, 14, 8});
        m.material("Tiles/Door");
        m.box({-8, 14, -8}, {8, 15.5f, 8});
        m.save(out.meshDir);
    }
    {
        MeshBuilder m("wallsegment.mesh");
        floorSlab(m, "Tiles/Stone", "Tiles/Stone");
        m.material("Tiles/Brick");
        m.box({-8, 0, -2.5f}, {8, 12, 2.5f});
        m.material("Tiles/Door");
        m.box({-8, 12, -3}, {8, 13, 3});
        m.save(out.meshDir);
    }
}

// The lip of a gap on the +x side of a walked-on cell: thorns lying flat a hair below the walking
// surface (below a big pillar's capital too, which may reach over the gap), reaching as far into
// the gap as a pit's reach into the pit, and the same thorns hanging down the cell's side a hair in
// front of it, where the gap's far wall faces the player. The level turns it to each side that
// faces a cell with no tile.
void gapEdge(const MediaOutput& out) {
    MeshBuilder m("gap_edge.mesh");
    m.material("Tiles/GapEdge");
    const float y = -0.05f, reach = 0.13f * 16, face = H + 0.03f;
    m.quad({H + reach, y, H}, {H + reach, y, -H}, {H, y, -H}, {H, y, H});
    m.quad({face, y - reach, H}, {face, y - reach, -H}, {face, y, -H}, {face, y, H});
    m.save(out.meshDir);
}

void signpost(const MediaOutput& out) {
    MeshBuilder m("tutorial.mesh");
    m.material("Tiles/Wood");
    m.box({-0.4f, 0, -0.4f}, {0.4f, 6, 0.4f});
    m.box({-3, 4, -0.3f}, {3, 7.5f, 0.3f});
    m.save(out.meshDir);
}

void cloud(const MediaOutput& out) {
    MeshBuilder m("moln.mesh");
    m.material("moln1");
    const float puffs[][4] = {
        {0, 0, 0, 10}, {8, -1, 3, 7}, {-8, -1, -2, 7.5f}, {2, 1, -7, 6}, {-3, 0, 7, 6.5f}};
    for (const auto& p : puffs)
        m.ellipsoid({p[0], p[1], p[2]}, {p[3], p[3] * 0.45f, p[3]}, 6, 12);
    m.save(out.meshDir);
}

void all(const MediaOutput& out) {
    savePoint(out);
    gate(out);
    flipPlatform(out);
    linkedPlatform(out);
    crackedPlatform(out);
    lowWall(out);
    tornado(out, "tornado.mesh", "Tiles/Tornado", -1);
    tornado(out, "tornado2.mesh", "Tiles/TornadoLeft", 1);
    jumpPlatform(out);
    ground(out);
    pillars(out);
    walls(out);
    gapEdge(out);
    signpost(out);
    cloud(out);
}
}  // namespace

REGISTER_MEDIA("tile meshes", all);
