/*
 * Draws a translucent green marker over an area by scaling a 10-pixel picture to the area's size.
 * It moves the world-owned sprite along with the marker until an owner releases it.
 */
#include "editor/document/SelectBlock.h"

#include "editor/document/Catalogue.h"
#include "editor/framework/CSprite.h"
#include "editor/framework/CWorld.h"
#include "editor/framework/DataPath.h"

namespace {
// The marker picture is 10 x 10 pixels, scaled over the area it marks.
constexpr float kPictureSize = 10.0f;
}  // namespace

// The cell size is read from the snap variables when the marker is made; a later grid change does
// not resize it.
SelectBlock::SelectBlock(float x, float y)
    : SelectBlock(
          x, y, static_cast<float>(effectiveSnap(CEngineState::instance()->variables.get("snapX")->value)),
          static_cast<float>(effectiveSnap(CEngineState::instance()->variables.get("snapY")->value))) {}

SelectBlock::SelectBlock(float x, float y, float width, float height) {
    setPosition(x, y, 40.0f);
    static const std::string picture = dataPath("images/select.png");  // the start folder never changes
    sprite = new CSprite(world->getTexture(picture));
    world->entities.add(sprite);
    sprite->color = CColor{0.5f, 1.0f, 0.5f, 0.75f};
    sprite->setTransparent(true);
    sprite->setColored(true);
    sprite->setPosition(x, y, 40.0f);
    resize(width, height);
}

void SelectBlock::resize(float width, float height) {
    // For example, a 30 by 20 area gives scales 3 and 2.
    const float sx = width / kPictureSize;
    const float sy = height / kPictureSize;
    scale.x = sx;
    scale.y = sy;
    if (sprite)
        sprite->setScale(sx, sy, 1.0f);
}

void SelectBlock::move(float dx, float dy) {
    position.x += dx;
    position.y += dy;
    if (sprite)
        sprite->setPosition(position.x, position.y, position.z);
}

void SelectBlock::releaseSprite() {
    if (sprite)
        world->entities.remove(sprite);
    sprite = nullptr;
}
