/*
 * Builds a sprite's animations from images or from a definition file, works out the current
 * frame's quad in currentQuad, and draws it either through OpenGL directly or into a shared
 * SpriteBatch. currentQuad is the one source for meetsView, drawBatched and draw, so all three
 * agree on whether anything shows, and it also clamps currentAnimation into range. Images come
 * from the world's texture list; a depth-1 image gets its texture through the sprite's palette.
 */
#include "editor/framework/CSprite.h"

#include "editor/framework/CBitmap.h"
#include "editor/framework/CWorld.h"
#include "editor/framework/GLContext.h"
#include "editor/framework/TextLines.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

// A null image leaves no animation, so nothing is drawn until an image or a definition is added.
CSprite::CSprite(CBitmap* image) {
    if (image)
        addImage(image);
}

CSprite::~CSprite() = default;

// The sprite must be in world->entities with world set; after remove returns, no member may be
// touched.
void CSprite::kill() {
    alive = false;
    world->entities.remove(this);  // deletes this sprite
}

// The frame covers the whole image, {0, 0, width, height}, with no offsets. A null image gives a
// 0×0 frame that draws a zero-size quad with texture 0.
bool CSprite::addImage(CBitmap* image) {
    const std::int32_t rect[4] = {0, 0, image ? image->getWidth() : 0, image ? image->getHeight() : 0};
    return addAnimation(image, rect, 1, nullptr);
}

// The index and frame are reset so the new single animation starts at its first frame.
void CSprite::setImage(CBitmap* image) {
    animations.clear();
    currentAnimation = 0;
    currentFrame = 0.0f;
    if (image)
        addImage(image);
}

// rectangles must hold 4*count values, and offsets, when given, 2*count. A count of zero or less
// adds an animation with no frames, which currentQuad refuses to draw. Drawing reads frames, not
// frameCount.
bool CSprite::addAnimation(CBitmap* image, const std::int32_t* rectangles, std::int32_t count,
                           const std::int32_t* offsets) {
    CSpriteAnim anim;
    anim.image = image;
    anim.frameCount = count;
    for (std::int32_t i = 0; i < count; ++i) {
        CSpriteFrame f;
        f.x = rectangles[i * 4];
        f.y = rectangles[i * 4 + 1];
        f.width = rectangles[i * 4 + 2];
        f.height = rectangles[i * 4 + 3];
        if (offsets) {
            f.offsetX = offsets[i * 2];
            f.offsetY = offsets[i * 2 + 1];
        }
        anim.frames.push_back(f);
    }
    animations.push_back(std::move(anim));
    return true;
}

// A header line "image count [palette]" is followed by count frame lines of up to six integers: x
// y width height offsetX offsetY. Blank lines and headers without an image or a positive count are
// skipped. On a false return, out keeps the animations read before the refusal.
bool readSpriteDefinition(std::istream& in, std::vector<SpriteDefinitionAnim>& out) {
    out.clear();
    std::string line;
    while (readTextLine(in, line)) {
        if (line.empty())
            continue;
        std::istringstream header(line);
        SpriteDefinitionAnim anim;
        // An unreadable count stays 0, so the header is skipped as a non-positive count.
        header >> anim.image >> anim.count;
        if (anim.image.empty() || anim.count <= 0)
            continue;
        // Each frame takes a line of its own: a count the file cannot hold is no definition.
        if (anim.count > kMaxSpriteFrames)
            return false;
        std::string third;
        // The third word is taken as the palette only when the image name contains ".tvf" and the
        // word contains ".tvp".
        if (anim.image.find(".tvf") != std::string::npos && (header >> third) &&
            third.find(".tvp") != std::string::npos)
            anim.palette = third;

        for (std::int32_t i = 0; i < anim.count; ++i) {
            std::string frameLine;
            if (!readTextLine(in, frameLine))
                return false;
            std::istringstream fields(frameLine);
            std::int32_t v[6] = {0, 0, 0, 0, 0, 0};
            // Fields after the first unreadable one stay 0, so "4 8 16 16" gives offsets (0, 0).
            for (std::int32_t& value : v)
                if (!(fields >> value))
                    break;
            // Each frame appends exactly four rectangle values and two offsets, matching the
            // layout addAnimation expects.
            anim.rectangles.insert(anim.rectangles.end(), v, v + 4);
            anim.offsets.insert(anim.offsets.end(), v + 4, v + 6);
        }
        out.push_back(std::move(anim));
    }
    return true;
}

// When several animations name a palette, the last one wins. Images load on first request through
// getTexture, which needs world to be set.
void CSprite::loadDefinition(const std::string& path) {
    animations.clear();
    std::ifstream in(path);
    std::vector<SpriteDefinitionAnim> read;
    if (!in || !readSpriteDefinition(in, read))
        return;
    for (const SpriteDefinitionAnim& anim : read) {
        if (!anim.palette.empty())
            palette = world->getPalette(anim.palette);
        addAnimation(world->getTexture(anim.image), anim.rectangles.data(), anim.count, anim.offsets.data());
    }
}

// Packs the animation index, the frame and the turn about y into one vector.
CVector3 CSprite::getAnimState() const {
    return {static_cast<float>(currentAnimation), currentFrame, rotation.y};
}

// A null palette keeps the current one.
void CSprite::setPalette(ImagePalette* p) {
    if (p)
        palette = p;
}

// An index past kValueCount reads 0; setValue and addValue ignore it.
float CSprite::getValue(unsigned index) const {
    return index < kValueCount ? values[index] : 0.0f;
}

void CSprite::setValue(unsigned index, float value) {
    if (index < kValueCount)
        values[index] = value;
}

void CSprite::addValue(unsigned index, float value) {
    if (index < kValueCount)
        values[index] += value;
}

// The clamped animation index is written back. The frame is truncated and clamped, so currentFrame
// 2.7 with two frames gives frame 1.
bool CSprite::currentQuad(SpriteQuad& q) {
    if (!visible || !alive || animations.empty())
        return false;
    currentAnimation =
        std::clamp<std::int32_t>(currentAnimation, 0, static_cast<std::int32_t>(animations.size()) - 1);
    const CSpriteAnim& anim = animations[static_cast<std::size_t>(currentAnimation)];
    if (anim.frames.empty())
        return false;
    const std::int32_t frameIndex = std::clamp<std::int32_t>(
        static_cast<std::int32_t>(currentFrame), 0, static_cast<std::int32_t>(anim.frames.size()) - 1);
    const CSpriteFrame& f = anim.frames[static_cast<std::size_t>(frameIndex)];
    q.image = anim.image;
    const float W = anim.image ? static_cast<float>(anim.image->getWidth()) : 0.0f;
    const float H = anim.image ? static_cast<float>(anim.image->getHeight()) : 0.0f;
    // Texel values become fractions of the image size: x 32 and width 16 in a 64-wide image give
    // sLeft 0.5 and sRight 0.75. With no image or a zero size, they stay in texels.
    auto across = [](float texels, float extent) { return extent > 0.00001f ? texels / extent : texels; };

    q.sLeft = across(static_cast<float>(f.x), W);
    q.sRight = q.sLeft + across(static_cast<float>(f.width), W);
    const float tLow = across(static_cast<float>(f.y), H);
    const float tHigh = tLow + across(static_cast<float>(f.height), H);
    if (anim.image && anim.image->getDepth() == 1) {
        // Raw images keep their rows top first in texture space; the texture repeats, so
        // counting downwards from tLow shows the picture upright.
        q.tTop = tLow;
        // This can go below 0, for example 0.25 - 0.5 = -0.25.
        q.tBottom = tLow - across(static_cast<float>(f.height), H);
    } else {
        q.tTop = tHigh;
        q.tBottom = tLow;
    }

    // The quad is centred on the offset. A 16×8 frame at scale 1 with offset (2, 0) gives xl -6,
    // xr 10, yt -4 and yb 4.
    const float hw = 0.5f * scale.x * static_cast<float>(f.width);
    const float hh = 0.5f * scale.y * static_cast<float>(f.height);
    const float ox = static_cast<float>(f.offsetX) * scale.x;
    const float oy = static_cast<float>(f.offsetY) * scale.y;
    q.xl = ox - hw;
    q.xr = ox + hw;
    q.yt = oy - hh;
    q.yb = oy + hh;
    return true;
}

// The test compares an axis-aligned box around position with the view. For a turned sprite the box
// is a square of half-side equal to the farthest corner distance: with the quad above, hypot(10,
// 4) ≈ 10.77.
bool CSprite::meetsView(const ViewArea& view) {
    SpriteQuad q;
    if (!currentQuad(q))
        return false;  // its draw shows nothing
    if (view.everything)
        return true;
    float left = q.xl, right = q.xr, top = q.yt, bottom = q.yb;
    if (rotation.x != 0.0f || rotation.y != 0.0f || rotation.z != 0.0f) {
        // Turned about its position, a corner stays as far from it as it was; turns about the
        // x and y axes only shorten the quad in the view's orthographic projection.
        const float reach = std::hypot(std::max(std::fabs(q.xl), std::fabs(q.xr)),
                                       std::max(std::fabs(q.yt), std::fabs(q.yb)));
        left = top = -reach;
        right = bottom = reach;
    }
    return view.meets(position.x + left, position.y + top, position.x + right, position.y + bottom);
}

// Corners 0 to 3 are top-right, top-left, bottom-right and bottom-left. rotation.x is in degrees,
// and z is negated, as in draw's glTranslatef.
void CSprite::cornersOf(const SpriteQuad& q, bool flat,
                        SpriteBatch::Vertex (&corners)[SpriteBatch::kCorners]) const {
    float cosA = 1.0f, sinA = 0.0f;
    if (flat && rotation.x != 0.0f) {
        const float radians = rotation.x * 3.14159265358979f / 180.0f;
        cosA = std::cos(radians);
        sinA = std::sin(radians);
    }
    const float x0 = flat ? position.x : 0.0f, y0 = flat ? position.y : 0.0f, z = flat ? -position.z : 0.0f;
    const auto corner = [&](SpriteBatch::Vertex& v, float s, float t, float x, float y) {
        v.s = s;
        v.t = t;
        v.x = x0 + x * cosA - y * sinA;
        v.y = y0 + x * sinA + y * cosA;
        v.z = z;
    };
    corner(corners[0], q.sRight, q.tTop, q.xr, q.yt);
    corner(corners[1], q.sLeft, q.tTop, q.xl, q.yt);
    corner(corners[2], q.sRight, q.tBottom, q.xr, q.yb);
    corner(corners[3], q.sLeft, q.tBottom, q.xl, q.yb);
}

// The palette is passed only for depth-1 images; a null image binds texture 0.
unsigned CSprite::textureOf(const SpriteQuad& q) {
    return q.image ? q.image->getTexture(q.image->getDepth() == 1 ? palette : nullptr) : 0;
}

// False sends the caller back to draw(). True means the sprite is handled, even when nothing
// shows. A sprite without its own tint takes the batch's plain colour.
bool CSprite::drawBatched(SpriteBatch& batch) {
    if (additive || !isFlat())
        return false;
    SpriteQuad q;
    if (!currentQuad(q))
        return true;  // draw would show nothing
    SpriteBatch::Vertex corners[SpriteBatch::kCorners];
    cornersOf(q, true, corners);
    float rgba[4];
    const bool tinted = tintOf(rgba);
    const float* colour = tinted ? rgba : batch.plainColor();
    for (SpriteBatch::Vertex& v : corners) {
        v.r = colour[0];
        v.g = colour[1];
        v.b = colour[2];
        v.a = colour[3];
    }
    batch.add(textureOf(q), corners, tinted);
    return true;
}

// The matrix turns about z by rotation.x, then about x by rotation.z, then about y by rotation.y.
// The corners are computed unturned in that case. Additive blending is switched back to the
// source-alpha blend afterwards.
void CSprite::draw() {
    SpriteQuad q;
    if (!currentQuad(q) || !glContextCurrent())
        return;
    if (additive)
        glBlendFunc(GL_SRC_ALPHA, GL_ONE);

    // Turned in the view's plane only (or not at all), the corners are worked out here and the
    // view's matrix is left alone. Other turns take the matrix.
    const bool flat = isFlat();
    if (!flat) {
        glPushMatrix();
        glTranslatef(position.x, position.y, -position.z);
        glRotatef(rotation.x, 0.0f, 0.0f, 1.0f);
        glRotatef(rotation.z, 1.0f, 0.0f, 0.0f);
        glRotatef(rotation.y, 0.0f, 1.0f, 0.0f);
    }
    SpriteBatch::Vertex corners[SpriteBatch::kCorners];
    cornersOf(q, flat, corners);

    const bool tinted = applyColor();
    glBindTexture(GL_TEXTURE_2D, textureOf(q));

    glBegin(GL_TRIANGLES);
    // The six triangle vertices index into the four corners.
    for (unsigned corner : SpriteBatch::kTriangleCorners) {
        glTexCoord2f(corners[corner].s, corners[corner].t);
        glVertex3f(corners[corner].x, corners[corner].y, corners[corner].z);
    }
    glEnd();

    if (!flat)
        glPopMatrix();
    if (tinted)
        glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    if (additive)
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}
