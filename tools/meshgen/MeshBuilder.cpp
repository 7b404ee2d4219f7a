/*
 * Builds the game's meshes and skeletons in memory and exports them as Ogre files. MeshBuilder
 * keeps one part per material, each with its own vertices and triangle indices, and keeps the
 * names in the order they were first used. The shape helpers all go through quad, vertex and
 * triangle, so every vertex carries the bone chosen last. mark and transformSince let a caller
 * build a shape around the origin and then turn and move it into place. save turns each part into
 * a submesh; SkeletonBuilder records bone positions and keyed animations the same way; rot and
 * loop build the keys.
 */
#include "tools/meshgen/MeshBuilder.h"

#include <Ogre.h>
#include <OgreMeshSerializer.h>
#include <OgreSkeletonSerializer.h>

#include <cmath>

using Ogre::Vector3;

MeshBuilder::MeshBuilder(std::string meshName) : name_(std::move(meshName)) {}

// The first use of a name appends it to order_, so save writes submeshes in first-use order. Later
// shapes go to the part chosen here, so material must be called before any shape.
void MeshBuilder::material(const std::string& name) {
    if (!parts_.count(name))
        order_.push_back(name);
    current_ = &parts_[name];
}

// The normal is normalised here, so callers may pass a raw cross product or an ellipsoid gradient.
// The returned index counts within the current part only.
unsigned MeshBuilder::vertex(const Vector3& p, const Vector3& n, float u, float v) {
    current_->vertices.push_back({p, n.normalisedCopy(), u, v, currentBone_});
    return static_cast<unsigned>(current_->vertices.size() - 1);
}

void MeshBuilder::triangle(unsigned a, unsigned b, unsigned c) {
    current_->indices.insert(current_->indices.end(), {a, b, c});
}

// All four corners get the same face normal and fresh vertices that no neighbour shares, which
// makes the face flat-shaded. p0 maps to (u0, v1) and p2 to (u1, v0).
void MeshBuilder::quad(const Vector3& p0, const Vector3& p1, const Vector3& p2, const Vector3& p3, float u0,
                       float v0, float u1, float v1) {
    Vector3 n = (p1 - p0).crossProduct(p2 - p0);
    unsigned a = vertex(p0, n, u0, v1);
    unsigned b = vertex(p1, n, u1, v1);
    unsigned c = vertex(p2, n, u1, v0);
    unsigned d = vertex(p3, n, u0, v0);
    triangle(a, b, c);
    triangle(a, c, d);
}

// Top and bottom are mapped by their x and z extent, and the sides by the wider horizontal extent
// and the height. For example, a 2×4×1 box with s = 1 gets top (0, 0, 2, 1) and sides (0, 0, 2,
// 4).
void MeshBuilder::box(const Vector3& lo, const Vector3& hi, float s) {
    Vector3 d = hi - lo;
    const float top[4] = {0, 0, d.x * s, d.z * s};
    const float side[4] = {0, 0, std::max(d.x, d.z) * s, d.y * s};
    slab(lo, hi, top, side, top);
}

// A null t leaves the top open; the other five faces are always emitted. Each face is ordered so
// its cross product points outward; for the top, (dx, 0, 0) × (dx, 0, −dz) = (0, dx·dz, 0). This
// holds only when lo is below hi on every axis.
void MeshBuilder::slab(const Vector3& lo, const Vector3& hi, const float t[4], const float s[4],
                       const float b[4]) {
    const float x0 = lo.x, y0 = lo.y, z0 = lo.z, x1 = hi.x, y1 = hi.y, z1 = hi.z;
    if (t)
        quad({x0, y1, z1}, {x1, y1, z1}, {x1, y1, z0}, {x0, y1, z0}, t[0], t[1], t[2], t[3]);  // top
    quad({x0, y0, z0}, {x1, y0, z0}, {x1, y0, z1}, {x0, y0, z1}, b[0], b[1], b[2], b[3]);      // bottom
    quad({x0, y0, z1}, {x1, y0, z1}, {x1, y1, z1}, {x0, y1, z1}, s[0], s[1], s[2], s[3]);      // +z
    quad({x1, y0, z0}, {x0, y0, z0}, {x0, y1, z0}, {x1, y1, z0}, s[0], s[1], s[2], s[3]);      // -z
    quad({x1, y0, z1}, {x1, y0, z0}, {x1, y1, z0}, {x1, y1, z1}, s[0], s[1], s[2], s[3]);      // +x
    quad({x0, y0, z0}, {x0, y0, z1}, {x0, y1, z1}, {x0, y1, z0}, s[0], s[1], s[2], s[3]);      // -x
}

// Builds a frustum around the y axis, with radius r0 at base and r1 at height h. A small r1 gives
// a near-pointed cone. With caps, each side adds one triangle to the top and one to the bottom,
// each with its own centre vertex: 8 sides give 32 side vertices plus 48 cap vertices.
void MeshBuilder::prism(const Vector3& base, float r0, float r1, float h, int sides, bool caps,
                        float vRepeat) {
    const float step = Ogre::Math::TWO_PI / sides;
    for (int i = 0; i < sides; ++i) {
        float a0 = i * step, a1 = (i + 1) * step;
        Vector3 d0(std::cos(a0), 0, std::sin(a0)), d1(std::cos(a1), 0, std::sin(a1));
        Vector3 p0 = base + d0 * r0, p1 = base + d1 * r0;
        Vector3 p2 = base + d1 * r1 + Vector3(0, h, 0), p3 = base + d0 * r1 + Vector3(0, h, 0);
        // Counter-clockwise from outside: walk the angle backwards.
        quad(p1, p0, p3, p2, float(i + 1) / sides, 0, float(i) / sides, vRepeat);
        if (caps) {
            Vector3 up(0, 1, 0);
            unsigned c = vertex(base + Vector3(0, h, 0), up, 0.5f, 0.5f);
            // Cap UVs project each rim direction onto a disc centred at (0.5, 0.5).
            unsigned e = vertex(p3, up, 0.5f + 0.5f * d0.x, 0.5f + 0.5f * d0.z);
            unsigned f = vertex(p2, up, 0.5f + 0.5f * d1.x, 0.5f + 0.5f * d1.z);
            triangle(c, f, e);
            unsigned c2 = vertex(base, -up, 0.5f, 0.5f);
            unsigned g = vertex(p0, -up, 0.5f + 0.5f * d0.x, 0.5f + 0.5f * d0.z);
            unsigned k = vertex(p1, -up, 0.5f + 0.5f * d1.x, 0.5f + 0.5f * d1.z);
            triangle(c2, g, k);
        }
    }
}

// Poles are at +y (phi = 0) and −y (phi = PI). Vertices are shared between neighbouring triangles
// and carry their own normals, so ellipsoids shade smoothly, unlike quads. Column j = segments
// repeats column 0 with u = 1, so the texture wraps.
void MeshBuilder::ellipsoid(const Vector3& c, const Vector3& r, int rings, int segments) {
    std::vector<std::vector<unsigned>> grid(rings + 1);
    for (int i = 0; i <= rings; ++i) {
        float phi = Ogre::Math::PI * i / rings;
        for (int j = 0; j <= segments; ++j) {
            float th = Ogre::Math::TWO_PI * j / segments;
            Vector3 unit(std::sin(phi) * std::cos(th), std::cos(phi), std::sin(phi) * std::sin(th));
            Vector3 p = c + Vector3(unit.x * r.x, unit.y * r.y, unit.z * r.z);
            // Dividing by the radii gives the gradient of the ellipsoid's equation, which is the
            // true surface normal when the radii differ.
            Vector3 n(unit.x / r.x, unit.y / r.y, unit.z / r.z);
            grid[i].push_back(vertex(p, n, float(j) / segments, float(i) / rings));
        }
    }
    // Emits 2 · rings · segments triangles. The pole rows collapse to one point, so their
    // triangles are degenerate.
    for (int i = 0; i < rings; ++i)
        for (int j = 0; j < segments; ++j) {
            triangle(grid[i][j], grid[i][j + 1], grid[i + 1][j + 1]);
            triangle(grid[i][j], grid[i + 1][j + 1], grid[i + 1][j]);
        }
}

// The count is per part, so the material must not change between mark and transformSince.
size_t MeshBuilder::mark() const {
    return current_ ? current_->vertices.size() : 0;
}

// Rotates about the origin before adding the offset; normals are only rotated. That is why callers
// build these shapes at Vector3::ZERO.
void MeshBuilder::transformSince(size_t from, const Ogre::Quaternion& q, const Vector3& offset) {
    for (size_t i = from; i < current_->vertices.size(); ++i) {
        current_->vertices[i].p = q * current_->vertices[i].p + offset;
        current_->vertices[i].n = q * current_->vertices[i].n;
    }
}

// Throws a std::string if a mesh with a skeleton has any vertex with a negative bone. A mesh
// without a skeleton may mix bound and unbound vertices.
void MeshBuilder::save(const std::string& dir) const {
    using namespace Ogre;
    // A skinned mesh is blended vertex by vertex: every vertex needs its bone.
    if (!skeleton_.empty())
        for (const auto& part : parts_)
            for (const Vertex& v : part.second.vertices)
                if (v.bone < 0)
                    throw std::string(name_ + ": a vertex of a skinned mesh has no bone");
    MeshPtr mesh =
        MeshManager::getSingleton().createManual(name_, ResourceGroupManager::DEFAULT_RESOURCE_GROUP_NAME);
    AxisAlignedBox bounds;
    for (const std::string& matName : order_) {
        const Part& part = parts_.at(matName);
        // A material chosen but given no triangles yields no submesh.
        if (part.indices.empty())
            continue;
        // Creates an empty material when none of that name exists.
        if (!MaterialManager::getSingleton().resourceExists(matName))
            MaterialManager::getSingleton().create(matName,
                                                   ResourceGroupManager::DEFAULT_RESOURCE_GROUP_NAME);
        SubMesh* sm = mesh->createSubMesh();
        sm->useSharedVertices = false;
        sm->vertexData = new VertexData();
        VertexDeclaration* decl = sm->vertexData->vertexDeclaration;
        // A skinned mesh keeps its texture coordinates in a buffer of their own: the renderer poses it
        // in a scratch copy of the buffer that holds positions and normals, and nothing else of that
        // buffer is copied along.
        const unsigned short uvSource = skeleton_.empty() ? 0 : 1;
        // Without a skeleton, source 0 holds position, normal and UV at a 32-byte stride. With
        // one, source 0 holds 24 bytes and source 1 holds the 8-byte UVs; off ends as the stride
        // of source 0.
        size_t off = 0;
        off += decl->addElement(0, off, VET_FLOAT3, VES_POSITION).getSize();
        off += decl->addElement(0, off, VET_FLOAT3, VES_NORMAL).getSize();
        const size_t uvSize =
            decl->addElement(uvSource, uvSource == 0 ? off : 0, VET_FLOAT2, VES_TEXTURE_COORDINATES, 0)
                .getSize();
        if (uvSource == 0)
            off += uvSize;
        std::vector<float> data, uvs;
        std::vector<float>& uvData = uvSource == 0 ? data : uvs;
        for (const Vertex& v : part.vertices) {
            data.insert(data.end(), {v.p.x, v.p.y, v.p.z, v.n.x, v.n.y, v.n.z});
            uvData.insert(uvData.end(), {v.u, v.v});
            bounds.merge(v.p);
        }
        auto vb = HardwareBufferManager::getSingleton().createVertexBuffer(
            off, part.vertices.size(), HardwareBuffer::HBU_STATIC_WRITE_ONLY);
        vb->writeData(0, data.size() * sizeof(float), data.data());
        sm->vertexData->vertexBufferBinding->setBinding(0, vb);
        if (uvSource != 0) {
            auto uvb = HardwareBufferManager::getSingleton().createVertexBuffer(
                uvSize, part.vertices.size(), HardwareBuffer::HBU_STATIC_WRITE_ONLY);
            uvb->writeData(0, uvs.size() * sizeof(float), uvs.data());
            sm->vertexData->vertexBufferBinding->setBinding(uvSource, uvb);
        }
        sm->vertexData->vertexCount = part.vertices.size();
        // Up to 65535 vertices, the highest index is 65534, which fits 16 bits; beyond that,
        // 32-bit indices are written straight from part.indices.
        const bool wide = part.vertices.size() > 65535;
        auto ib = HardwareBufferManager::getSingleton().createIndexBuffer(
            wide ? HardwareIndexBuffer::IT_32BIT : HardwareIndexBuffer::IT_16BIT, part.indices.size(),
            HardwareBuffer::HBU_STATIC_WRITE_ONLY);
        if (wide)
            ib->writeData(0, part.indices.size() * 4, part.indices.data());
        else {
            std::vector<uint16> small(part.indices.begin(), part.indices.end());
            ib->writeData(0, small.size() * 2, small.data());
        }
        sm->indexData->indexBuffer = ib;
        sm->indexData->indexCount = part.indices.size();
        sm->setMaterialName(matName);
        // Each bound vertex gets a single assignment of weight 1, so it moves rigidly with one
        // bone.
        for (size_t i = 0; i < part.vertices.size(); ++i)
            if (part.vertices[i].bone >= 0) {
                VertexBoneAssignment vba;
                vba.vertexIndex = static_cast<unsigned>(i);
                vba.boneIndex = static_cast<unsigned short>(part.vertices[i].bone);
                vba.weight = 1.0f;
                sm->addBoneAssignment(vba);
            }
    }
    if (!skeleton_.empty())
        mesh->setSkeletonName(skeleton_);
    mesh->_setBounds(bounds);
    // Half the box diagonal plus the distance to the box centre gives a sphere about the origin
    // that holds every corner. For example, a box from (−1, 0, −1) to (1, 12, 1) gives 6.16 + 6 =
    // 12.16, which covers the top corner at about 12.08.
    mesh->_setBoundingSphereRadius((bounds.getMaximum() - bounds.getMinimum()).length() * 0.5f +
                                   bounds.getCenter().length());
    MeshSerializer().exportMesh(mesh.get(), dir + "/" + name_);
    // Removing the mesh after export frees its name in the manager.
    MeshManager::getSingleton().remove(mesh);
}

SkeletonBuilder::SkeletonBuilder(std::string name) : name_(std::move(name)) {}

int SkeletonBuilder::addBone(const Vector3& position) {
    bones_.push_back(position);
    return static_cast<int>(bones_.size() - 1);
}

void SkeletonBuilder::animation(const std::string& name, float length,
                                const std::vector<std::vector<Key>>& tracks) {
    anims_.push_back({name, length, tracks});
}

void SkeletonBuilder::save(const std::string& dir) {
    using namespace Ogre;
    SkeletonPtr skel = SkeletonManager::getSingleton().create(
        name_, ResourceGroupManager::DEFAULT_RESOURCE_GROUP_NAME, true);
    // Each bone gets handle i and name "bone" followed by i, with no parent, so its position is
    // absolute. The binding pose is taken only after every bone is placed.
    for (size_t i = 0; i < bones_.size(); ++i) {
        Bone* b = skel->createBone("bone" + std::to_string(i), static_cast<unsigned short>(i));
        b->setPosition(bones_[i]);
    }
    skel->setBindingPose();
    for (const Anim& a : anims_) {
        Animation* anim = skel->createAnimation(a.name, a.length);
        // Tracks beyond the bone count are ignored, and bones past the end of the track list get
        // no track.
        for (size_t bi = 0; bi < a.tracks.size() && bi < bones_.size(); ++bi) {
            NodeAnimationTrack* track =
                anim->createNodeTrack(static_cast<unsigned short>(bi), skel->getBone(bi));
            for (const Key& k : a.tracks[bi]) {
                TransformKeyFrame* kf = track->createNodeKeyFrame(k.time);
                kf->setRotation(k.rotation);
                kf->setTranslate(k.translate);
            }
        }
    }
    SkeletonSerializer().exportSkeleton(skel.get(), dir + "/" + name_);
}

Ogre::Quaternion rot(const Ogre::Vector3& axis, float degrees) {
    return Ogre::Quaternion(Ogre::Degree(degrees), axis);
}

// Emits n + 1 keys; the last key repeats the first pose at time = length, so the cycle closes. For
// example, length 0.6 with {−40, 0, 40, 0} gives keys at 0, 0.15, 0.3, 0.45 and 0.6 with angles
// −40, 0, 40, 0 and −40.
Track loop(float length, const Ogre::Vector3& axis, const std::vector<float>& angles,
           const std::vector<float>& lift) {
    Track t;
    const size_t n = angles.size();
    for (size_t i = 0; i <= n; ++i) {
        const size_t k = i % n;
        // lift repeats with its own period. For example, {0, 0.05} under six angles alternates 0
        // and 0.05 on successive keys.
        const float up = lift.empty() ? 0 : lift[k % lift.size()];
        t.push_back({length * i / n, rot(axis, angles[k]), Ogre::Vector3(0, up, 0)});
    }
    return t;
}
