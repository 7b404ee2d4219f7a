#include "game/render/ShadowBound.h"

#include <OgreAutoParamDataSource.h>
#include <OgreCamera.h>
#include <OgreLight.h>
#include <OgreMaterial.h>
#include <OgreMovableObject.h>
#include <OgrePass.h>
#include <OgreRenderSystem.h>
#include <OgreRoot.h>
#include <OgreSceneManager.h>
#include <OgreTechnique.h>
#include <OgreViewport.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace {
// Ogre's materials for the shadow volumes and for the quad that darkens what they marked.
const char* VolumeMaterial = "Ogre/StencilShadowVolumes";
const char* QuadMaterial = "Ogre/StencilShadowModulationPass";
// A caster's box grown on every side by this share of its largest side: an animated mesh may reach
// a little past the box of its rest pose.
const float CasterGrowth = 0.25f;
// The stretches a caster's way through the receivers is cut into.
const int SweepStretches = 8;
// Pixels added round the rectangle, for the rounding of the rasteriser's edges.
const long PixelMargin = 2;

bool isShadowPass(const Ogre::Pass* pass) {
    const Ogre::String& material = pass->getParent()->getParent()->getName();
    return material == VolumeMaterial || material == QuadMaterial;
}

// Where the box, moved along `direction` (no backwards), can meet `within`: boxes that together hold
// every such place inside `within`, one for each of a few equal stretches of the way (a shadow falls
// slantwise, and one box round the whole way would hold much empty space). None when the box never
// meets `within`.
std::vector<Ogre::AxisAlignedBox> sweepInto(const Ogre::AxisAlignedBox& box, const Ogre::Vector3& direction,
                                            const Ogre::AxisAlignedBox& within) {
    float from = 0, to = std::numeric_limits<float>::infinity();
    for (int axis = 0; axis < 3; ++axis) {
        const float low = box.getMinimum()[axis], high = box.getMaximum()[axis];
        const float wLow = within.getMinimum()[axis], wHigh = within.getMaximum()[axis];
        const float d = direction[axis];
        if (d == 0) {
            if (low > wHigh || high < wLow)
                return {};
            continue;
        }
        // The moved box overlaps within's span on this axis for t between these two.
        const float a = (wLow - high) / d, b = (wHigh - low) / d;
        from = std::max(from, std::min(a, b));
        to = std::min(to, std::max(a, b));
    }
    std::vector<Ogre::AxisAlignedBox> stretches;
    if (from > to)
        return stretches;
    const auto movedBy = [&box, &direction](float t) {
        return Ogre::AxisAlignedBox(box.getMinimum() + direction * t, box.getMaximum() + direction * t);
    };
    for (int i = 0; i < SweepStretches; ++i) {
        Ogre::AxisAlignedBox stretch = movedBy(from + (to - from) * i / SweepStretches);
        stretch.merge(movedBy(from + (to - from) * (i + 1) / SweepStretches));
        stretch = stretch.intersection(within);
        if (!stretch.isNull())
            stretches.push_back(stretch);
    }
    return stretches;
}

// The rectangle of normalised device coordinates (-1 to 1, y up) a box covers seen through the
// camera: its corners in front of the near plane and the points where its edges cross that plane.
// False when all of it lies behind.
bool project(const Ogre::AxisAlignedBox& box, const Ogre::Camera* camera, Ogre::Vector2& low,
             Ogre::Vector2& high) {
    const Ogre::Affine3& view = camera->getViewMatrix();
    const Ogre::Matrix4& projection = camera->getProjectionMatrix();
    const float near = camera->getNearClipDistance();
    Ogre::Vector3 corners[8];
    for (int i = 0; i < 8; ++i) {
        const Ogre::Vector3 corner((i & 1 ? box.getMaximum() : box.getMinimum()).x,
                                   (i & 2 ? box.getMaximum() : box.getMinimum()).y,
                                   (i & 4 ? box.getMaximum() : box.getMinimum()).z);
        corners[i] = view * corner;
    }
    const auto inFront = [near](const Ogre::Vector3& p) { return p.z <= -near; };
    std::vector<Ogre::Vector3> points;
    for (int i = 0; i < 8; ++i) {
        if (inFront(corners[i]))
            points.push_back(corners[i]);
        for (int bit : {1, 2, 4}) {
            const int j = i | bit;
            if (j == i || inFront(corners[i]) == inFront(corners[j]))
                continue;
            const Ogre::Vector3 &a = corners[i], &b = corners[j];
            points.push_back(a + (b - a) * ((-near - a.z) / (b.z - a.z)));
        }
    }
    if (points.empty())
        return false;
    low = Ogre::Vector2(std::numeric_limits<float>::max());
    high = Ogre::Vector2(-std::numeric_limits<float>::max());
    for (const Ogre::Vector3& p : points) {
        const Ogre::Vector4 clip = projection * Ogre::Vector4(p.x, p.y, p.z, 1);
        const float w = std::max(clip.w, near);
        const Ogre::Vector2 ndc(clip.x / w, clip.y / w);
        low.makeFloor(ndc);
        high.makeCeil(ndc);
    }
    return true;
}

// The directions of the lights casting shadows; false when a light other than a directional one
// casts shadows (its volumes spread from a point).
bool shadowDirections(Ogre::SceneManager* scene, std::vector<Ogre::Vector3>& directions) {
    for (const auto& entry : scene->getMovableObjects(Ogre::LightFactory::FACTORY_TYPE_NAME)) {
        const auto* light = static_cast<const Ogre::Light*>(entry.second);
        if (!light->getCastShadows() || !light->isVisible() || !light->isInScene())
            continue;
        if (light->getType() != Ogre::Light::LT_DIRECTIONAL)
            return false;
        directions.push_back(light->getDerivedDirection().normalisedCopy());
    }
    return true;
}
}  // namespace

void ShadowBound::attach(Ogre::SceneManager* sceneManager) {
    scene = sceneManager;
    scene->addRenderObjectListener(this);
    scene->addRenderQueueListener(this);
}

void ShadowBound::setEnabled(bool on) {
    enabled = on;
}

Ogre::Rect ShadowBound::reach(Ogre::SceneManager* scene, const Ogre::Camera* camera,
                              const Ogre::Viewport* viewport) {
    const long left = viewport->getActualLeft(), top = viewport->getActualTop();
    const long width = viewport->getActualWidth(), height = viewport->getActualHeight();
    const Ogre::Rect whole(left, top, left + width, top + height);
    std::vector<Ogre::Vector3> directions;
    if (!shadowDirections(scene, directions))
        return whole;
    const Ogre::AxisAlignedBox& receivers = scene->getVisibleObjectsBoundsInfo(camera).receiverAabb;
    if (receivers.isInfinite())
        return whole;
    Ogre::Vector2 low(std::numeric_limits<float>::max()), high(-std::numeric_limits<float>::max());
    bool any = false;
    if (!directions.empty() && receivers.isFinite())
        for (const auto& factory : Ogre::Root::getSingleton().getMovableObjectFactories())
            for (const auto& entry : scene->getMovableObjects(factory.first)) {
                Ogre::MovableObject* object = entry.second;
                if (!object->getCastShadows() || !object->isVisible() || !object->isInScene() ||
                    !object->hasEdgeList())
                    continue;
                Ogre::AxisAlignedBox box = object->getWorldBoundingBox(true);
                if (box.isInfinite())
                    return whole;
                if (box.isNull())
                    continue;
                const Ogre::Vector3 size = box.getSize();
                const Ogre::Vector3 growth(std::max({size.x, size.y, size.z}) * CasterGrowth);
                box.setExtents(box.getMinimum() - growth, box.getMaximum() + growth);
                for (const Ogre::Vector3& direction : directions)
                    for (const Ogre::AxisAlignedBox& stretch : sweepInto(box, direction, receivers)) {
                        Ogre::Vector2 from, to;
                        if (!project(stretch, camera, from, to))
                            continue;
                        low.makeFloor(from);
                        high.makeCeil(to);
                        any = true;
                    }
            }
    if (!any || low.x > 1 || low.y > 1 || high.x < -1 || high.y < -1)
        return Ogre::Rect(left, top, left, top);
    const auto pixel = [](float ndc, long size) {
        return static_cast<long>(std::floor((std::max(-1.0f, std::min(1.0f, ndc)) + 1) / 2 * size));
    };
    return Ogre::Rect(std::max(left, left + pixel(low.x, width) - PixelMargin),
                      std::max(top, top + height - pixel(high.y, height) - PixelMargin),
                      std::min(whole.right, left + pixel(high.x, width) + 1 + PixelMargin),
                      std::min(whole.bottom, top + height - pixel(low.y, height) + 1 + PixelMargin));
}

void ShadowBound::notifyRenderSingleObject(Ogre::Renderable*, const Ogre::Pass* pass,
                                           const Ogre::AutoParamDataSource* source, const Ogre::LightList*,
                                           bool) {
    if (!enabled || !isShadowPass(pass) || !source ||
        scene->getShadowTechnique() != Ogre::SHADOWTYPE_STENCIL_MODULATIVE) {
        release();
        return;
    }
    const Ogre::Camera* camera = source->getCurrentCamera();
    Ogre::Viewport* viewport = scene->getCurrentViewport();
    if (!camera || !viewport) {
        release();
        return;
    }
    const unsigned long frame = Ogre::Root::getSingleton().getNextFrameNumber();
    if (frame != boundFrame || camera != boundCamera) {
        boundFrame = frame;
        boundCamera = camera;
        lastBound = reach(scene, camera, viewport);
    }
    // The clear of the stencil before each light's volumes switches the test off: set it each time.
    scene->getDestinationRenderSystem()->setScissorTest(true, lastBound);
    scissored = true;
    ++boundedCount;
}

void ShadowBound::renderQueueEnded(Ogre::uint8, const Ogre::String&, bool&) {
    release();
}

void ShadowBound::release() {
    if (!scissored)
        return;
    scissored = false;
    scene->getDestinationRenderSystem()->setScissorTest(false);
}
