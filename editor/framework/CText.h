// A multi-line text of the level view, drawn with a bitmap font at a position, scale and colour,
// with an optional typewriter reveal: "%" and a digit in the revealed text pause it for 1, 2, 4,
// 8, 12, 16, 24, 32 or 42 time units. The world owns texts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class CFont;
struct ViewArea;

class CText {
public:
    CText(CFont* font, std::int16_t tag);
    virtual ~CText() = default;
    CText(const CText&) = delete;
    CText& operator=(const CText&) = delete;

    virtual void draw();
    // Whether the next draw can put a glyph inside the view. A text that shows no glyph (a block
    // label with no printed attributes) never does; one being revealed always draws, since its
    // draw moves the reveal on.
    bool meetsView(const ViewArea& view) const;

    void setVisible(bool on) { visible = on; }
    bool isVisible() const { return visible; }
    void setColor(float r, float g, float b, float a);
    void setAlpha(float a) { color[3] = a; }
    float getAlpha() const { return color[3]; }
    void setPosition(std::int32_t px, std::int32_t py);
    std::int32_t getX() const { return x; }
    std::int32_t getY() const { return y; }
    void addLine(const std::string& line) {
        lines.push_back(line);
        extentKnown = false;
    }
    std::string getLine(std::size_t index) const;
    void setLine(std::size_t index, const std::string& line);
    std::size_t lineCount() const { return lines.size(); }
    std::int32_t getWidth() const;
    std::int32_t getHeight() const;
    void startReveal(const std::string& text, float delay);
    bool isRevealing() const { return revealing; }
    std::int16_t getTag() const { return tag; }

    // Every line followed by a line break, the last one included.
    std::string joined() const;

private:
    // One step of the reveal; returns after drawing the part shown so far.
    void revealStep();
    void drawString(const std::string& text);
    // The glyphs' rectangle around the text's position, worked out again after the lines change.
    void measure() const;

    CFont* font;
    std::vector<std::string> lines;
    bool visible = true;
    bool revealing = false;
    std::int32_t x = 0;
    std::int32_t y = 0;
    float scale = 1.0f;
    float color[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    float revealDelay = 0.0f;
    std::uint32_t revealPosition = 0;
    float revealTimer = 0.0f;
    std::int16_t tag;
    mutable bool extentKnown = false;
    mutable bool hasGlyphs = false;
    mutable float extent[4] = {0, 0, 0, 0};  // left, top, right, bottom
};
