/*
 * Draws a text's lines with its font and runs the typewriter reveal. During a reveal, lines[0] is
 * the part shown and lines[1] the source text. Each draw calls revealStep, which counts
 * revealTimer down by the engine time step. Once the timer runs out, it appends the next byte plus
 * any joining bytes, then adds revealDelay. When the source runs out, it is dropped and the reveal
 * ends. meetsView caches the glyph rectangle, and every line change marks it stale.
 */
#include "editor/framework/CText.h"

#include "editor/framework/CEngineState.h"
#include "editor/framework/CFont.h"
#include "editor/framework/GLContext.h"
#include "editor/framework/ViewArea.h"

#include <GL/gl.h>

#include <algorithm>
#include <cstring>

namespace {

// Time units a "%" pause adds for the digits 1 to 9.
float pauseFor(char digit) {
    // Digit '3' reads pauses[2], which is 4. Any other byte adds nothing.
    static const float pauses[9] = {1, 2, 4, 8, 12, 16, 24, 32, 42};
    return (digit >= '1' && digit <= '9') ? pauses[digit - '1'] : 0.0f;
}

// Bytes that appear in the same step as the byte before them.
bool joinsPrevious(char c) {
    // strchr would match the terminator for '\0', hence the separate check.
    return c != '\0' && std::strchr(" .!?;:\"-_$", c) != nullptr;
}

}  // namespace

CText::CText(CFont* textFont, std::int16_t textTag) : font(textFont), tag(textTag) {}

void CText::setColor(float r, float g, float b, float a) {
    color[0] = r;
    color[1] = g;
    color[2] = b;
    color[3] = a;
}

void CText::setPosition(std::int32_t px, std::int32_t py) {
    x = px;
    y = py;
}

// An out-of-range index gives an empty string.
std::string CText::getLine(std::size_t index) const {
    return index < lines.size() ? lines[index] : std::string();
}

void CText::setLine(std::size_t index, const std::string& line) {
    if (index < lines.size())
        lines[index] = line;
    extentKnown = false;
}

// The rectangle starts at the first glyph and widens. With no font or no glyphs, hasGlyphs stays
// false.
void CText::measure() const {
    extentKnown = true;
    hasGlyphs = false;
    if (!font)
        return;
    for (const CGlyphQuad& q : font->layout(joined(), scale)) {
        if (!hasGlyphs) {
            extent[0] = q.left;
            extent[1] = q.top;
            extent[2] = q.right;
            extent[3] = q.bottom;
            hasGlyphs = true;
            continue;
        }
        extent[0] = std::min(extent[0], q.left);
        extent[1] = std::min(extent[1], q.top);
        extent[2] = std::max(extent[2], q.right);
        extent[3] = std::max(extent[3], q.bottom);
    }
}

// A reveal counts as visible because skipping its draw would stop it advancing.
bool CText::meetsView(const ViewArea& view) const {
    if (!visible)
        return false;
    if (revealing)
        return true;
    if (!extentKnown)
        measure();
    if (!hasGlyphs)
        return false;
    const float px = static_cast<float>(x), py = static_cast<float>(y);
    return view.meets(px + extent[0], py + extent[1], px + extent[2], py + extent[3]);
}

std::string CText::joined() const {
    std::string all;
    for (const std::string& line : lines)
        all += line + "\n";
    return all;
}

std::int32_t CText::getWidth() const {
    return font ? font->textWidth(joined(), scale) : 0;
}

std::int32_t CText::getHeight() const {
    return font ? font->textHeight(joined(), scale) : 0;
}

// Empty text with existing lines reveals the old first line again. The timer is reset, so the
// first draw shows a byte at once.
void CText::startReveal(const std::string& text, float delay) {
    if (!text.empty() || lines.empty()) {
        lines = {std::string(), text};
    } else {
        const std::string first = lines[0];
        lines = {std::string(), first};
    }
    revealPosition = 0;
    revealTimer = 0.0f;
    revealDelay = delay;
    revealing = true;
    extentKnown = false;
}

void CText::draw() {
    if (!visible)
        return;
    if (revealing) {
        revealStep();
        return;
    }
    drawString(joined());
}

// Colour is reset to opaque white so later drawing is untinted.
void CText::drawString(const std::string& text) {
    if (!font || !glContextCurrent())
        return;
    glColor4f(color[0], color[1], color[2], color[3]);
    font->drawText(text, x, y, scale);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
}

// For "Hi. %3Go", the first step shows "H". The next adds "i. ", because "." and " " join. The
// third reads the pause, adding 4 with no delay. Then "G", then "o", which ends the reveal.
void CText::revealStep() {
    if (revealTimer > 0.0f) {
        revealTimer -= CEngineState::instance()->timeStep;
        drawString(lines[0]);
        return;
    }
    const std::string& src = lines[1];
    std::string& shown = lines[0];
    bool paused = false;
    while (revealPosition < src.size()) {
        const char c = src[revealPosition];
        if (c == '%') {
            // The "%" and the digit after it are never shown. A "%" that ends the text has no
            // digit and simply ends the reveal.
            ++revealPosition;
            if (revealPosition < src.size())
                revealTimer += pauseFor(src[revealPosition]);
            ++revealPosition;
            paused = true;
            break;
        }
        shown += c;
        ++revealPosition;
        if (revealPosition >= src.size() || !joinsPrevious(src[revealPosition]))
            break;
    }
    extentKnown = false;
    // A pause replaces the usual delay. Popping the source leaves lines[0] for joined() to draw.
    if (!paused) {
        if (revealPosition >= src.size()) {
            revealing = false;
            lines.pop_back();
        }
        revealTimer += revealDelay;
    }
    drawString(lines[0]);
}
