#pragma once
// Builds meshes from simple solids (flat-shaded boxes, prisms, discs), one submesh per material,
// optionally skinned to bones, and writes them with Ogre's serializers. Every vertex carries a
// normal and texture coordinates, so the game can build tangent vectors.

#include <OgreQuaternion.h>
#include <OgreVector.h>

#include <map>
#include <string>
#include <vector>

class MeshBuilder {
public:
    explicit MeshBuilder(std::string meshName);

    // Following geometry goes into the submesh of this material.
    void material(const std::string& name);
    // Following geometry is bound to this bone (-1: none).
    void bone(int index) { currentBone_ = index; }

    unsigned vertex(const Ogre::Vector3& p, const Ogre::Vector3& n, float u, float v);
    void triangle(unsigned a, unsigned b, unsigned c);
    // A flat quad p0..p3 counter-clockwise seen from its front; UVs span (u0,v0)-(u1,v1).
    void quad(const Ogre::Vector3& p0, const Ogre::Vector3& p1, const Ogre::Vector3& p2,
              const Ogre::Vector3& p3, float u0 = 0, float v0 = 0, float u1 = 1, float v1 = 1);
    // Axis-aligned box from min to max, textured per face by its size times uvScale.
    void box(const Ogre::Vector3& min, const Ogre::Vector3& max, float uvScale = 1.0f / 16);
    // Box whose top face uses one UV rectangle and the other faces another (atlas textures); a null
    // topUv leaves the top open (for a top drawn in another material).
    void slab(const Ogre::Vector3& min, const Ogre::Vector3& max, const float topUv[4], const float sideUv[4],
              const float bottomUv[4]);
    // A prism around the vertical axis at centre (base height), radius r0 at the bottom and r1 at
    // the top, with caps; sides textured u around, v up.
    void prism(const Ogre::Vector3& base, float r0, float r1, float height, int sides, bool caps = true,
               float vRepeat = 1);
    // A squashed sphere (clouds, bowls).
    void ellipsoid(const Ogre::Vector3& centre, const Ogre::Vector3& radii, int rings, int segments);
    // Applies a rotation and offset to all geometry added since mark().
    size_t mark() const;
    void transformSince(size_t mark, const Ogre::Quaternion& q, const Ogre::Vector3& offset);

    void setSkeleton(const std::string& name) { skeleton_ = name; }
    // Writes <dir>/<meshName>.
    void save(const std::string& dir) const;

private:
    struct Vertex {
        Ogre::Vector3 p, n;
        float u, v;
        int bone;
    };
    struct Part {
        std::vector<Vertex> vertices;
        std::vector<unsigned> indices;
    };

    std::string name_;
    std::string skeleton_;
    std::vector<std::string> order_;
    std::map<std::string, Part> parts_;
    Part* current_ = nullptr;
    int currentBone_ = -1;
};

// A skeleton of bones, each a child of the root bone 0, with keyframed animations.
class SkeletonBuilder {
public:
    explicit SkeletonBuilder(std::string name);
    int addBone(const Ogre::Vector3& position = Ogre::Vector3::ZERO);

    struct Key {
        float time;
        Ogre::Quaternion rotation;
        Ogre::Vector3 translate;
    };
    void animation(const std::string& name, float length, const std::vector<std::vector<Key>>& tracksPerBone);
    void save(const std::string& dir);

private:
    std::string name_;
    std::vector<Ogre::Vector3> bones_;
    struct Anim {
        std::string name;
        float length;
        std::vector<std::vector<Key>> tracks;
    };
    std::vector<Anim> anims_;
};

using Track = std::vector<SkeletonBuilder::Key>;

// A rotation of `degrees` about `axis`.
Ogre::Quaternion rot(const Ogre::Vector3& axis, float degrees);

// A looping track through evenly spaced poses: angles (degrees about `axis`) and vertical offsets
// (the lift list may be shorter and repeats; empty means none). The last key repeats the first so
// the loop closes.
Track loop(float length, const Ogre::Vector3& axis, const std::vector<float>& angles,
           const std::vector<float>& lift = {});
