// The entity the level view shows: a textured rectangle cut from an image, optionally animated
// through lists of frame rectangles. A sprite can be filled from a sprite definition file.
#pragma once

#include "editor/framework/CEntity.h"
#include "editor/framework/SpriteBatch.h"

#include <cstdint>
#include <istream>
#include <string>
#include <vector>

class CBitmap;
class ImagePalette;

struct CSpriteFrame {
    std::int32_t x = 0, y = 0, width = 0, height = 0;  // texels of the image
    std::int32_t offsetX = 0, offsetY = 0;             // frame centre relative to the position
};

struct CSpriteAnim {
    std::int32_t frameCount = 0;
    std::vector<CSpriteFrame> frames;
    CBitmap* image = nullptr;  // owned by the world's texture list
};

// One textured quad as the sprite draws it: corners in the entity's frame, texture coordinates.
struct SpriteQuad {
    float xl = 0, xr = 0, yt = 0, yb = 0;
    float sLeft = 0, sRight = 0, tTop = 0, tBottom = 0;  // t at the top and bottom vertices
    CBitmap* image = nullptr;
};

// One animation of a sprite definition file as read, before its image is looked up.
struct SpriteDefinitionAnim {
    std::string image;
    std::string palette;                   // a palette word after a raw image, "" when none
    std::vector<std::int32_t> rectangles;  // x, y, width, height per frame
    std::vector<std::int32_t> offsets;     // x, y per frame
    std::int32_t count = 0;
};

// Most frames one animation of a definition may have.
constexpr std::int32_t kMaxSpriteFrames = 65536;

// Reads a sprite definition. False when the file is refused: a frame count above
// kMaxSpriteFrames, or more frames than lines left in the file.
bool readSpriteDefinition(std::istream& in, std::vector<SpriteDefinitionAnim>& out);

class CSprite : public CEntity {
public:
    static constexpr unsigned kValueCount = 20;

    explicit CSprite(CBitmap* image);
    ~CSprite() override;

    void update() override { CEntity::update(); }
    // Leaves the view's matrix as it found it.
    void draw() override;
    // A sprite turned in the view's plane only (or not at all) and not drawn additively.
    bool drawBatched(SpriteBatch& batch) override;
    bool keepsView() const override { return true; }
    void kill() override;
    bool meetsView(const ViewArea& view) override;
    // Further operations for derived entities; nothing calls or overrides them.
    virtual void reserved1() {}
    virtual int reserved2() { return 0; }
    virtual int reserved3() { return 0; }
    virtual void reserved4() {}

    // A one-frame animation covering the whole image. Always true.
    bool addImage(CBitmap* image);
    // Shows this image alone (a one-frame animation, from its first frame), or nothing for null.
    void setImage(CBitmap* image);
    // count frames of rectangles (x, y, width, height each) and optional offsets (x, y each).
    bool addAnimation(CBitmap* image, const std::int32_t* rectangles, std::int32_t count,
                      const std::int32_t* offsets);
    // Replaces the animations from a sprite definition file; a missing or refused file leaves none.
    void loadDefinition(const std::string& path);

    int getAnimationCount() const { return static_cast<int>(animations.size()); }
    CVector3 getAnimState() const;
    void setFrame(float frame) { currentFrame = frame; }
    void setPalette(ImagePalette* p);
    float getValue(unsigned index) const;
    void setValue(unsigned index, float value);
    void addValue(unsigned index, float value);

    // The quad the next draw would make (clamping the current animation as draw does); false
    // when nothing would be drawn.
    bool currentQuad(SpriteQuad& quad);

    std::vector<CSpriteAnim> animations;
    std::int32_t currentAnimation = 0;
    float currentFrame = 0.0f;
    float values[kValueCount] = {};
    ImagePalette* palette = nullptr;

private:
    // The quad's corners (see SpriteBatch::kTriangleCorners) where the view draws them: turned
    // about the position in the view's plane when `flat`, else in the sprite's own frame (the
    // caller turns the view's matrix). Colours are left to the caller.
    void cornersOf(const SpriteQuad& q, bool flat,
                   SpriteBatch::Vertex (&corners)[SpriteBatch::kCorners]) const;
    bool isFlat() const { return rotation.y == 0.0f && rotation.z == 0.0f; }
    unsigned textureOf(const SpriteQuad& q);
};
