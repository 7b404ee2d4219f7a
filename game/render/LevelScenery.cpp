/*
 * Bakes the level's static tiles into one ManualObject per square of eight by eight cells, storing
 * each vertex's point lighting as emissive colour in a "/Baked" copy of its material. queue sorts
 * tiles into squares; build gathers a square's showing scenery and resting platforms, plan keeps
 * what has one lit pass and a readable mesh, and emit writes the batch. Baked scenery is hidden
 * and baked platforms are masked by visibility flags. A frame listener then builds within a time
 * budget and relights, and a scene listener rebuilds for tiles set apart or platforms that move
 * and shows 2×2 group batches that are wholly in view.
 */
#include "game/render/LevelScenery.h"

#include "common/BlockKinds.h"
#include "game/core/Grid.h"
#include "game/render/TileEntity.h"

#include <OgreBone.h>
#include <OgreCamera.h>
#include <OgreEntity.h>
#include <OgreManualObject.h>
#include <OgreMesh.h>
#include <OgreMaterialManager.h>
#include <OgreMath.h>
#include <OgreRoot.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <OgreSkeletonInstance.h>
#include <OgreSubEntity.h>
#include <OgreSubMesh.h>
#include <OgreTechnique.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <set>

namespace {
// Eight cells a side keeps the view culling most of a big level and still cuts the draw calls
// about tenfold.
const int CellsPerSquare = 8;
const float SquareSide = Grid::CellSize * CellsPerSquare;
// Squares run along the cells' edges.
const Ogre::Vector3 SquareOrigin(-Grid::CellSize / 2, 0, -Grid::CellSize / 2);
// A batch's copy of a material: the same pass, taking its emission from the vertex colours.
const char* const BakedSuffix = "/Baked";

// The tile's entities that draw its looks (the node may also carry lights and effects).
template <typename F>
void forEachEntity(Ogre::SceneNode* tile, F f) {
    for (Ogre::MovableObject* object : tile->getAttachedObjects())
        if (TileEntity::isEntity(object))
            f(static_cast<Ogre::Entity*>(object));
}

// The one lit pass of a material a batch can draw, or null: a material of several techniques or
// passes, unlit or lit light by light, keeps drawing itself.
Ogre::Pass* bakeablePass(const Ogre::MaterialPtr& material) {
    // A null material or one with several techniques or passes gives null, as does a pass that
    // iterates per light, starts past light 0 or already tracks vertex colours, since the baked
    // copy sets its tracking to emissive.
    if (!material || material->getNumTechniques() != 1)
        return nullptr;
    Ogre::Technique* technique = material->getTechnique(0);
    if (technique->getNumPasses() != 1)
        return nullptr;
    Ogre::Pass* pass = technique->getPass(0);
    if (!pass->getLightingEnabled() || pass->getIteratePerLight() || pass->getStartLight() != 0 ||
        pass->getVertexColourTracking() != Ogre::TVC_NONE)
        return nullptr;
    return pass;
}

// Where a platform's clip holds its mesh now, as the renderer poses it before drawing: false for a
// pose the batch cannot copy (more than one bone, or a vertex left to no bone).
bool poseOf(Ogre::Entity* entity, Ogre::Affine3& pose) {
    // An entity without a skeleton is drawn at its node's transform alone.
    pose = Ogre::Affine3::IDENTITY;
    if (!entity->hasSkeleton())
        return true;
    Ogre::SkeletonInstance* skeleton = entity->getSkeleton();
    if (skeleton->getNumBones() != 1)
        return false;
    const Ogre::Mesh* mesh = entity->getMesh().get();
    // Every vertex, shared or per submesh, needs a bone assignment; with exactly one bone, that
    // bone's offset then moves the whole mesh.
    if (mesh->sharedVertexData && mesh->getBoneAssignments().size() != mesh->sharedVertexData->vertexCount)
        return false;
    for (const Ogre::SubMesh* subMesh : mesh->getSubMeshes())
        if (!subMesh->useSharedVertices && (!subMesh->vertexData || subMesh->getBoneAssignments().size() !=
                                                                        subMesh->vertexData->vertexCount))
            return false;
    // Applies the entity's current clip state to the skeleton so bone 0's offset is the pose of
    // this frame, not the binding pose.
    if (Ogre::AnimationStateSet* states = entity->getAllAnimationStates())
        skeleton->setAnimationState(*states);
    skeleton->getBone(0)->_getOffsetTransform(pose);
    return true;
}

Ogre::MaterialPtr bakedCopyOf(const Ogre::MaterialPtr& material) {
    // e.g. "Stone" becomes "Stone/Baked" in the same resource group; a copy found under that name
    // is reused as it stands, and only a fresh clone gets emissive tracking and is loaded.
    const std::string name = material->getName() + BakedSuffix;
    Ogre::MaterialPtr copy = Ogre::MaterialManager::getSingleton().getByName(name, material->getGroup());
    if (!copy) {
        copy = material->clone(name);
        copy->getTechnique(0)->getPass(0)->setVertexColourTracking(Ogre::TVC_EMISSIVE);
        copy->load();
    }
    return copy;
}

// One element of every vertex of a buffer, as floats.
template <typename T>
std::vector<T> readElement(const Ogre::VertexData* data, Ogre::VertexElementSemantic semantic) {
    std::vector<T> values;
    // findElementBySemantic looks at the first element of that semantic, so only the first texture
    // coordinate set is read; a missing element gives an empty vector, which partOf pads.
    const Ogre::VertexElement* element = data->vertexDeclaration->findElementBySemantic(semantic);
    if (!element)
        return values;
    const Ogre::HardwareVertexBufferSharedPtr& buffer =
        data->vertexBufferBinding->getBuffer(element->getSource());
    Ogre::HardwareBufferLockGuard lock(buffer, Ogre::HardwareBuffer::HBL_READ_ONLY);
    // Starts at the data's first vertex; every later vertex lies one vertex size further on in the
    // same buffer.
    const auto* base =
        static_cast<const unsigned char*>(lock.pData) + data->vertexStart * buffer->getVertexSize();
    for (size_t i = 0; i < data->vertexCount; ++i) {
        float* value;
        element->baseVertexPointerToElement(const_cast<unsigned char*>(base + i * buffer->getVertexSize()),
                                            &value);
        T v;
        // Three floats for a Vector3, two for a Vector2.
        for (size_t k = 0; k < sizeof(T) / sizeof(float); ++k)
            v.ptr()[k] = value[k];
        values.push_back(v);
    }
    return values;
}
}  // namespace

const char* const LevelScenery::NamePrefix = "LevelScenery";

LevelScenery::LevelScenery(Ogre::SceneManager* sceneManager)
    : sceneManager(sceneManager), lighting(sceneManager) {}

LevelScenery::~LevelScenery() {
    listen(false);
}

std::string LevelScenery::nameOf(const Key& key) {
    // e.g. key (3, -1) gives "LevelScenery 3 -1"; the batch and its scene node share this name,
    // which drop, batchAt and showGroup look up.
    return std::string(NamePrefix) + " " + std::to_string(key.first) + " " + std::to_string(key.second);
}

Ogre::Vector3 LevelScenery::centreOf(const Key& key) {
    // In cells, key (0, 0) spans -0.5 to 7.5 along x and z, so its centre is (3.5, 0, 3.5) cells;
    // y stays 0, so distances from an eye with y cleared are measured on the ground plane.
    return SquareOrigin + Ogre::Vector3(key.first + 0.5f, 0, key.second + 0.5f) * SquareSide;
}

std::string LevelScenery::groupNameOf(const Key& key) {
    return std::string(NamePrefix) + " group " + std::to_string(key.first) + " " + std::to_string(key.second);
}

LevelScenery::Key LevelScenery::groupOf(const Key& square) {
    // Floor division, so squares pair up across zero: -2 and -1 go to group -1, 0 and 1 to group
    // 0; plain k / 2 would put -1 with 0 and 1.
    const auto half = [](int k) { return k >= 0 ? k / 2 : (k - 1) / 2; };
    return Key(half(square.first), half(square.second));
}

LevelScenery::Key LevelScenery::keyOf(float x, float z) {
    // In cells: x = 7.6 gives floor(8.1 / 8) = 1, and x = -0.6 gives floor(-0.1 / 8) = -1.
    return Key(static_cast<int>(std::floor((x - SquareOrigin.x) / SquareSide)),
               static_cast<int>(std::floor((z - SquareOrigin.z) / SquareSide)));
}

bool LevelScenery::Look::operator==(const Look& other) const {
    // Any difference in derived place, turn, scale, shown entities or clip state counts as a move.
    return position == other.position && orientation == other.orientation && scale == other.scale &&
           shown == other.shown && posed == other.posed;
}

LevelScenery::Look LevelScenery::lookOf(const Mover& mover) {
    Look look;
    Ogre::SceneNode* node = mover.node;
    look.position = node->_getDerivedPosition();
    look.orientation = node->_getDerivedOrientation();
    look.scale = node->_getDerivedScale();
    // Bit i stands for entity i being visible by its own flag, so a mask set through visibility
    // flags never shows up here.
    unsigned long bit = 1;
    for (Ogre::Entity* entity : mover.entities) {
        if (entity->getVisible())
            look.shown |= bit;
        bit <<= 1;
        if (const Ogre::AnimationStateSet* states = entity->getAllAnimationStates())
            look.posed = std::max(look.posed, states->getDirtyFrameNumber());
    }
    return look;
}

void LevelScenery::queue(const std::vector<SceneryTile>& tiles) {
    // Each call starts over: earlier batches and groups are dropped and tiles of any other role
    // are left out.
    dropBatches();
    for (const SceneryTile& tile : tiles) {
        // The square comes from the node's position relative to its parent, the same lookup
        // setApart uses, so both find the same key.
        const Ogre::Vector3& place = tile.node->getPosition();
        if (tile.role == BlockKind::Role::Scenery)
            squares[keyOf(place.x, place.z)].tiles.push_back(tile.node);
        else if (tile.role == BlockKind::Role::RestsBetweenMoves) {
            Mover mover{tile.node, {}, {}, RestFrames};  // at rest since it was made
            forEachEntity(tile.node, [&](Ogre::Entity* entity) { mover.entities.push_back(entity); });
            mover.look = lookOf(mover);
            Square& square = squares[keyOf(place.x, place.z)];
            // Turning about its node, a platform stays within its mesh's reach of it; twice that
            // leaves room for what its clip moves.
            const Ogre::Vector3 at = tile.node->_getDerivedPosition();
            const Ogre::Vector3 scale = tile.node->_getDerivedScale();
            const float scaleFactor = std::max({std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)});
            for (Ogre::Entity* entity : mover.entities) {
                // e.g. a bounding radius of 1 and a scale of (1, 2, 1) gives a box reaching 4 in
                // each direction from the node; square.moves is what watchMovers tests against the
                // view.
                const Ogre::Vector3 reach(2 * entity->getBoundingRadius() * scaleFactor);
                square.moves.merge(Ogre::AxisAlignedBox(at - reach, at + reach));
            }
            square.movers.push_back(std::move(mover));
        }
    }
    // The lights as they are now: a batch built from here on is lit by them, and later changes
    // light its square anew.
    lighting.update();
    // Registers with the root and the scene only while some square exists.
    listen(!squares.empty());
}

const LevelScenery::MeshPart* LevelScenery::partOf(const Ogre::SubMesh* subMesh) {
    // Each submesh is read once and cached; one that cannot be read leaves its entry empty, so
    // later calls check it again and return null again.
    std::unique_ptr<MeshPart>& part = meshParts[subMesh];
    if (part)
        return part.get();
    const Ogre::VertexData* data =
        subMesh->useSharedVertices ? subMesh->parent->sharedVertexData : subMesh->vertexData;
    const Ogre::IndexData* indexData = subMesh->indexData;
    if (subMesh->operationType != Ogre::RenderOperation::OT_TRIANGLE_LIST || !data || !indexData ||
        !indexData->indexBuffer)
        return nullptr;
    part.reset(new MeshPart);
    part->positions = readElement<Ogre::Vector3>(data, Ogre::VES_POSITION);
    part->normals = readElement<Ogre::Vector3>(data, Ogre::VES_NORMAL);
    part->uvs = readElement<Ogre::Vector2>(data, Ogre::VES_TEXTURE_COORDINATES);
    // Missing normals become up and missing texture coordinates zero, so emit can index every
    // vertex.
    part->normals.resize(part->positions.size(), Ogre::Vector3::UNIT_Y);
    part->uvs.resize(part->positions.size(), Ogre::Vector2::ZERO);
    const Ogre::HardwareIndexBufferSharedPtr& buffer = indexData->indexBuffer;
    Ogre::HardwareBufferLockGuard lock(buffer, Ogre::HardwareBuffer::HBL_READ_ONLY);
    for (size_t i = indexData->indexStart; i < indexData->indexStart + indexData->indexCount; ++i) {
        const Ogre::uint32 index = buffer->getType() == Ogre::HardwareIndexBuffer::IT_32BIT
                                       ? static_cast<const Ogre::uint32*>(lock.pData)[i]
                                       : static_cast<const Ogre::uint16*>(lock.pData)[i];
        // An empty index list makes plan refuse every entity using this submesh, and the cache
        // keeps it refused until dropBatches clears it.
        if (index >= part->positions.size()) {
            // A broken mesh: it keeps drawing itself.
            part->indices.clear();
            break;
        }
        part->indices.push_back(index);
    }
    return part.get();
}

// One tile part to bake: the vertices' baked colours and where they come from.
struct LevelScenery::Piece {
    const MeshPart* part;
    const Ogre::Pass* pass;
    // The tile's place, as the renderer would have applied it.
    Ogre::Affine3 transform;
    // The inverse transpose keeps normals perpendicular to the surface under a non-uniform scale.
    Ogre::Matrix3 normalTransform;
    // The point lights chosen for the piece's entity, which SceneryLighting::emission sums at each
    // vertex.
    std::vector<const SceneryLighting::PointLight*> lights;
};

struct LevelScenery::Baking {
    // The lights the pieces point into.
    SceneryLighting::Nearby nearby;
    // Each material's pieces.
    std::map<std::string, std::pair<Ogre::MaterialPtr, std::vector<Piece>>> byMaterial;
    // Per candidate, whether it is baked.
    std::vector<bool> taken;
};

void LevelScenery::plan(const std::vector<Ogre::Entity*>& candidates, const Ogre::AxisAlignedBox& reach,
                        Baking& baking) {
    baking.nearby = lighting.lightsNear(reach);
    baking.taken.assign(candidates.size(), false);
    // An entity whose pose cannot be copied keeps drawing itself and stays untaken.
    for (size_t c = 0; c < candidates.size(); ++c) {
        Ogre::Entity* entity = candidates[c];
        Ogre::SceneNode* node = entity->getParentSceneNode();
        // The sphere picks the entity's lights and centres on the node, whatever the clip moves.
        const Ogre::Sphere bounds(node->_getDerivedPosition(), entity->getBoundingRadius());
        Ogre::Affine3 pose;
        if (!poseOf(entity, pose))
            continue;
        const Ogre::Affine3 transform = node->_getFullTransform() * pose;
        const Ogre::Matrix3 normalTransform = transform.linear().inverse().transpose();
        // Pieces are gathered apart first, so an entity that fails on a later sub-entity leaves
        // byMaterial unchanged; one with every sub-entity hidden is taken with no pieces.
        std::vector<std::pair<Ogre::SubEntity*, Piece>> pieces;
        bool bakeable = true;
        for (size_t i = 0; i < entity->getNumSubEntities() && bakeable; ++i) {
            Ogre::SubEntity* sub = entity->getSubEntity(i);
            if (!sub->isVisible())
                continue;
            const Ogre::Pass* pass = bakeablePass(sub->getMaterial());
            const MeshPart* part = partOf(sub->getSubMesh());
            bakeable = pass && part && !part->indices.empty();
            if (!bakeable)
                break;
            const size_t maxLights =
                std::min<size_t>(pass->getMaxSimultaneousLights(), SceneryLighting::MaxLights);
            pieces.push_back({sub,
                              {part, pass, transform, normalTransform,
                               SceneryLighting::pointLightsOf(baking.nearby, bounds, maxLights)}});
        }
        if (!bakeable)
            continue;
        for (auto& piece : pieces) {
            auto& slot = baking.byMaterial[piece.first->getMaterialName()];
            slot.first = piece.first->getMaterial();
            slot.second.push_back(std::move(piece.second));
        }
        baking.taken[c] = true;
    }
}

Ogre::ManualObject* LevelScenery::emit(const std::string& name, const Baking& baking) {
    // A batch of that name is cleared and refilled, so a rebuild keeps its object and node.
    Ogre::ManualObject* batch = sceneManager->hasManualObject(name) ? sceneManager->getManualObject(name)
                                                                    : sceneManager->createManualObject(name);
    batch->clear();
    batch->setCastShadows(false);
    // The batch asks this object for its lights, getting only the directional ones; the point
    // lights are already in its vertex colours.
    batch->setListener(this);
    batch->setVisible(true);
    for (auto& entry : baking.byMaterial) {
        size_t vertices = 0, indices = 0;
        for (const Piece& piece : entry.second.second) {
            vertices += piece.part->positions.size();
            indices += piece.part->indices.size();
        }
        batch->estimateVertexCount(vertices);
        batch->estimateIndexCount(indices);
        batch->begin(bakedCopyOf(entry.second.first), Ogre::RenderOperation::OT_TRIANGLE_LIST);
        // Offsets each piece's indices past the vertices already written: after a piece of 24
        // vertices the next piece's index 0 becomes 24.
        Ogre::uint32 base = 0;
        for (const Piece& piece : entry.second.second) {
            const MeshPart& part = *piece.part;
            for (size_t v = 0; v < part.positions.size(); ++v) {
                const Ogre::Vector3 position = piece.transform * part.positions[v];
                const Ogre::Vector3 normal = (piece.normalTransform * part.normals[v]).normalisedCopy();
                Ogre::ColourValue colour =
                    SceneryLighting::emission(*piece.pass, piece.lights, position, normal);
                // The vertex colour keeps 8 bits a channel, cut off: aim at the middle of each step.
                for (int c = 0; c < 3; ++c)
                    colour[c] = std::min(1.0f, colour[c] + 0.5f / 255);
                batch->position(position);
                batch->normal(normal);
                batch->colour(colour);
                batch->textureCoord(part.uvs[v]);
            }
            for (Ogre::uint32 index : part.indices)
                batch->index(base + index);
            base += static_cast<Ogre::uint32>(part.positions.size());
        }
        batch->end();
    }
    // A child of the root at its origin, since the positions are already in world space; the node
    // is made only the first time.
    if (!batch->isAttached())
        sceneManager->getRootSceneNode()->createChildSceneNode(name)->attachObject(batch);
    return batch;
}

void LevelScenery::build(const Key& key, Square& square) {
    // Only what shows is batched (a hidden part of a tile stays hidden), and an entity is batched
    // whole or not at all.
    std::vector<Ogre::Entity*> candidates;
    // Rebuilt from the candidates below; relight tests light changes against it and plan looks up
    // lights inside it.
    square.reach.setNull();
    for (Ogre::SceneNode* tile : square.tiles)
        if (!apart.count(tile))
            forEachEntity(tile, [&](Ogre::Entity* entity) {
                // An entity this square hid earlier still counts as showing; a skinned entity
                // never enters the scenery batch.
                const bool showing =
                    entity->isVisible() ||
                    std::find(square.hidden.begin(), square.hidden.end(), entity) != square.hidden.end();
                if (!showing || entity->hasSkeleton())
                    return;
                candidates.push_back(entity);
            });
    // A mover's entities as its tile shows them (the batch's mask aside).
    const size_t sceneryCandidates = candidates.size();
    // Resting platforms are placed after the scenery, so indices from sceneryCandidates on are
    // platforms.
    for (Mover& mover : square.movers)
        if (mover.stillFrames >= RestFrames)
            for (Ogre::Entity* entity : mover.entities)
                if (entity->getVisible())
                    candidates.push_back(entity);
    for (Ogre::Entity* entity : candidates) {
        const Ogre::Sphere bounds(entity->getParentSceneNode()->_getDerivedPosition(),
                                  entity->getBoundingRadius());
        square.reach.merge(Ogre::AxisAlignedBox(bounds.getCenter() - bounds.getRadius(),
                                                bounds.getCenter() + bounds.getRadius()));
    }
    Baking baking;
    plan(candidates, square.reach, baking);
    std::vector<Ogre::Entity*> batched, masked;
    for (size_t c = 0; c < candidates.size(); ++c)
        if (baking.taken[c])
            (c < sceneryCandidates ? batched : masked).push_back(candidates[c]);

    // A square of resting platforms alone still needs its batch to draw them.
    const bool hasBatch = !batched.empty() || !masked.empty();
    if (hasBatch)
        emit(nameOf(key), baking);
    // Hidden only once the batch draws them, so no frame misses a tile.
    for (Ogre::Entity* entity : square.hidden)
        if (std::find(batched.begin(), batched.end(), entity) == batched.end())
            entity->setVisible(true);
    for (Ogre::Entity* entity : batched)
        entity->setVisible(false);
    square.hidden = batched;
    for (Ogre::Entity* entity : square.masked)
        if (std::find(masked.begin(), masked.end(), entity) == masked.end())
            entity->setVisibilityFlags(Ogre::MovableObject::getDefaultVisibilityFlags());
    for (Ogre::Entity* entity : masked)
        entity->setVisibilityFlags(0);
    square.masked = masked;
    // No batch: the old one is destroyed, with the tiles already restored above.
    if (!hasBatch)
        drop(key, square, false);
    // builds is a version number: drop may raise it too, and any group made from the earlier
    // version is found out of date by chooseGroups.
    ++square.builds;
    square.built = true;
    square.rebake = false;
}

// showTiles false leaves tile visibility to the caller.
void LevelScenery::drop(const Key& key, Square& square, bool showTiles) {
    const std::string name = nameOf(key);
    if (sceneManager->hasManualObject(name))
        sceneManager->destroyManualObject(name);
    if (sceneManager->hasSceneNode(name))
        sceneManager->destroySceneNode(name);
    if (showTiles) {
        for (Ogre::Entity* entity : square.hidden)
            entity->setVisible(true);
        for (Ogre::Entity* entity : square.masked)
            entity->setVisibilityFlags(Ogre::MovableObject::getDefaultVisibilityFlags());
    }
    square.hidden.clear();
    square.masked.clear();
    ++square.builds;
}

void LevelScenery::buildAll() {
    for (auto& entry : squares)
        if (!entry.second.built || entry.second.rebake || apartChanged.count(entry.first))
            build(entry.first, entry.second);
    apartChanged.clear();
    Key key;
    // Ends because buildGroup adds each group to groups and nearestGroupToBuild skips those
    // present.
    while (nearestGroupToBuild(Ogre::Vector3::ZERO, key))
        buildGroup(key);
}

void LevelScenery::buildSome(double budgetMs) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    // Distance is measured on the ground plane, where every centre lies.
    Ogre::Vector3 eye = camera ? camera->getDerivedPosition() : Ogre::Vector3::ZERO;
    eye.y = 0;
    for (;;) {
        // The squares first: until a square is built its tiles draw themselves.
        std::pair<const Key, Square>* nearest = nullptr;
        float best = std::numeric_limits<float>::max();
        for (auto& entry : squares) {
            const float distance = centreOf(entry.first).squaredDistance(eye);
            if ((!entry.second.built || entry.second.rebake) && distance < best) {
                best = distance;
                nearest = &entry;
            }
        }
        Key group;
        if (nearest)
            build(nearest->first, nearest->second);
        else if (nearestGroupToBuild(eye, group))
            buildGroup(group);
        else
            return;
        // Checked after a build, so each call builds at least one thing even with a budget of
        // zero.
        if (std::chrono::duration<double, std::milli>(Clock::now() - start).count() >= budgetMs)
            return;
    }
}

std::vector<std::pair<const LevelScenery::Key, LevelScenery::Square>*> LevelScenery::readySquaresOf(
    const Key& group) {
    std::vector<std::pair<const Key, Square>*> members;
    size_t batches = 0;
    // Group (0, -1) covers squares (0, -2), (1, -2), (0, -1) and (1, -1); squares not in the map
    // are skipped.
    for (int dx = 0; dx < 2; ++dx)
        for (int dz = 0; dz < 2; ++dz) {
            const auto found = squares.find(Key(group.first * 2 + dx, group.second * 2 + dz));
            if (found == squares.end())
                continue;
            // One member still waiting to be built keeps the whole group waiting.
            if (!found->second.built || found->second.rebake)
                return {};
            members.push_back(&*found);
            batches += !found->second.hidden.empty() || !found->second.masked.empty();
        }
    // A group needs at least two members with a batch; with one it would only repeat that square's
    // batch.
    if (batches < 2)
        return {};
    return members;
}

bool LevelScenery::nearestGroupToBuild(const Ogre::Vector3& eye, Key& key) {
    if (!grouped)
        return false;
    float best = std::numeric_limits<float>::max();
    bool found = false;
    std::set<Key> seen;
    for (const auto& entry : squares) {
        const Key group = groupOf(entry.first);
        // seen keeps a group from being checked once for each of its up to four squares.
        if (groups.count(group) || !seen.insert(group).second || readySquaresOf(group).empty())
            continue;
        const Ogre::Vector3 centre =
            centreOf(Key(group.first * 2, group.second * 2)) + Ogre::Vector3(SquareSide, 0, SquareSide) / 2;
        const float distance = centre.squaredDistance(eye);
        if (distance < best) {
            best = distance;
            key = group;
            found = true;
        }
    }
    return found;
}

void LevelScenery::buildGroup(const Key& key) {
    // The entities its squares' batches draw, in the same order.
    std::vector<Ogre::Entity*> candidates;
    Ogre::AxisAlignedBox reach;
    Group group;
    for (const auto* member : readySquaresOf(key)) {
        const Square& square = member->second;
        // Only what the member batches already draw, hidden scenery and masked platforms, is
        // planned again over their joined reach.
        candidates.insert(candidates.end(), square.hidden.begin(), square.hidden.end());
        candidates.insert(candidates.end(), square.masked.begin(), square.masked.end());
        reach.merge(square.reach);
        group.from.emplace_back(member->first, square.builds);
    }
    Baking baking;
    plan(candidates, reach, baking);
    Ogre::ManualObject* batch = emit(groupNameOf(key), baking);
    // Starts hidden to match a new group, which showGroup treats as not shown.
    batch->setVisible(false);
    group.bounds = batch->getBoundingBox();
    groups[key] = std::move(group);
}

void LevelScenery::dropGroup(const Key& key) {
    const auto found = groups.find(key);
    if (found == groups.end())
        return;
    // Shows the members' batches again before the group's batch is destroyed, so its squares stay
    // drawn.
    showGroup(key, found->second, false);
    const std::string name = groupNameOf(key);
    if (sceneManager->hasManualObject(name))
        sceneManager->destroyManualObject(name);
    if (sceneManager->hasSceneNode(name))
        sceneManager->destroySceneNode(name);
    groups.erase(found);
}

void LevelScenery::showGroup(const Key& key, Group& group, bool shown) {
    // Shows either the group's batch or its members' batches, never both.
    if (group.shown == shown)
        return;
    group.shown = shown;
    const std::string name = groupNameOf(key);
    if (sceneManager->hasManualObject(name))
        sceneManager->getManualObject(name)->setVisible(shown);
    for (const auto& from : group.from) {
        const std::string square = nameOf(from.first);
        if (sceneManager->hasManualObject(square))
            sceneManager->getManualObject(square)->setVisible(!shown);
    }
}

void LevelScenery::chooseGroups(const Ogre::Camera* camera) {
    std::vector<Key> outOfDate;
    for (const auto& entry : groups)
        for (const auto& from : entry.second.from) {
            const auto square = squares.find(from.first);
            // Out-of-date groups are collected first, since dropGroup erases from groups.
            if (square == squares.end() || square->second.builds != from.second) {
                outOfDate.push_back(entry.first);
                break;
            }
        }
    for (const Key& key : outOfDate)
        dropGroup(key);
    for (auto& entry : groups) {
        // A group is shown only when all eight corners of its bounds are in view; otherwise the
        // squares' batches let the view cull each one; with no camera the squares are shown.
        bool whole = camera && entry.second.bounds.isFinite();
        if (whole)
            for (const Ogre::Vector3& corner : entry.second.bounds.getAllCorners())
                whole = whole && camera->isVisible(corner);
        showGroup(entry.first, entry.second, whole);
    }
}

void LevelScenery::setGrouped(bool on) {
    grouped = on;
    // Turning it on builds nothing here; buildSome or buildAll make the groups.
    if (!on)
        dropGroups();
}

void LevelScenery::dropGroups() {
    while (!groups.empty())
        dropGroup(groups.begin()->first);
}

Ogre::ManualObject* LevelScenery::groupAt(float x, float z) const {
    const std::string name = groupNameOf(groupOf(keyOf(x, z)));
    return sceneManager->hasManualObject(name) ? sceneManager->getManualObject(name) : nullptr;
}

void LevelScenery::relight() {
    // Each sphere is a place where lighting changed; only built squares whose reach meets one are
    // rebuilt, and unbuilt ones take the new lights when built.
    const std::vector<Ogre::Sphere> changes = lighting.update();
    if (changes.empty())
        return;
    for (auto& entry : squares) {
        Square& square = entry.second;
        if (!square.built || square.reach.isNull())
            continue;
        for (const Ogre::Sphere& change : changes)
            if (Ogre::Math::intersects(change, square.reach)) {
                build(entry.first, square);
                break;
            }
    }
}

void LevelScenery::unbuild() {
    for (auto& entry : squares)
        // A scene emptied by itself took the entities along with the batch.
        drop(entry.first, entry.second, sceneManager->hasManualObject(nameOf(entry.first)));
    dropBatches();
}

void LevelScenery::forget() {
    dropBatches();
    // Unlike unbuild, it leaves tile visibility as it is and clears the set of tiles apart too.
    apart.clear();
}

void LevelScenery::setApart(Ogre::SceneNode* tile, bool isApart) {
    // Returns when the tile is already in that state; an unbuilt square reads apart when it is
    // built.
    if (isApart ? !apart.insert(tile).second : apart.erase(tile) == 0)
        return;
    const Ogre::Vector3& place = tile->getPosition();
    const auto square = squares.find(keyOf(place.x, place.z));
    if (square != squares.end() && square->second.built)
        apartChanged.insert(square->first);
}

void LevelScenery::buildApartChanges() {
    for (const Key& key : apartChanged) {
        const auto square = squares.find(key);
        if (square != squares.end())
            rebuildForThisFrame(key, square->second);
    }
    apartChanged.clear();
}

void LevelScenery::rebuildForThisFrame(const Key& key, Square& square) {
    // Called after this frame's scene graph update, so the batch's node is updated here to draw at
    // its transform this frame.
    build(key, square);
    const std::string name = nameOf(key);
    if (sceneManager->hasSceneNode(name))
        sceneManager->getSceneNode(name)->_update(false, false);
}

void LevelScenery::dropBatches() {
    // Groups go before squares, since dropGroup shows the squares' batches by name.
    apartChanged.clear();
    dropGroups();
    for (auto& entry : squares)
        drop(entry.first, entry.second, false);
    squares.clear();
    // The cached mesh copies go too, so a later queue reads the meshes afresh.
    meshParts.clear();
    listen(false);
}

int LevelScenery::builtCount() const {
    int n = 0;
    for (const auto& entry : squares)
        n += entry.second.built;
    return n;
}

int LevelScenery::queuedCount() const {
    int n = 0;
    for (const auto& entry : squares)
        n += !entry.second.built || entry.second.rebake;
    return n;
}

Ogre::ManualObject* LevelScenery::batchAt(float x, float z) const {
    const std::string name = nameOf(keyOf(x, z));
    return sceneManager->hasManualObject(name) ? sceneManager->getManualObject(name) : nullptr;
}

bool LevelScenery::frameStarted(const Ogre::FrameEvent&) {
    relight();
    // Returns at once when no square or group waits to be built.
    buildSome(frameBudgetMs);
    return true;
}

void LevelScenery::watchMovers(const Ogre::Camera* camera) {
    for (auto& entry : squares) {
        Square& square = entry.second;
        // A mover out of view may change unseen: compared with how it looked when last seen, it is
        // handed back before it is next drawn. Meanwhile it is not counted as still.
        if (square.movers.empty() || (camera && !camera->isVisible(square.moves)))
            continue;
        bool handBack = false;
        for (Mover& mover : square.movers) {
            const Look now = lookOf(mover);
            if (now == mover.look) {
                // stillFrames counts equal frames in a row and stops at RestFrames; reaching it on
                // a built square sets rebake, so buildSome bakes the platform next.
                if (mover.stillFrames < RestFrames && ++mover.stillFrames == RestFrames && square.built)
                    square.rebake = true;
                continue;
            }
            mover.look = now;
            // A moving platform drops out of the next build; if the batch draws it now, the square
            // is rebuilt at once, unmasking it so it draws itself this frame.
            mover.stillFrames = 0;
            for (Ogre::Entity* entity : mover.entities)
                handBack = handBack || std::find(square.masked.begin(), square.masked.end(), entity) !=
                                           square.masked.end();
        }
        if (handBack)
            rebuildForThisFrame(entry.first, square);
    }
}

void LevelScenery::postUpdateSceneGraph(Ogre::SceneManager*, Ogre::Camera* camera) {
    // Rebuilds go before chooseGroups, so a group over a square rebuilt this frame is dropped in
    // the same frame.
    buildApartChanges();
    watchMovers(camera);
    chooseGroups(camera);
}

const Ogre::LightList* LevelScenery::objectQueryLights(const Ogre::MovableObject*) {
    return &lighting.directionalLights();
}

void LevelScenery::listen(bool on) {
    Ogre::Root* root = Ogre::Root::getSingletonPtr();
    // Nothing is registered twice or removed twice, and nothing happens once Root is gone.
    if (on == listening || !root)
        return;
    if (on) {
        root->addFrameListener(this);
        sceneManager->addListener(this);
    } else {
        root->removeFrameListener(this);
        sceneManager->removeListener(this);
    }
    listening = on;
}
