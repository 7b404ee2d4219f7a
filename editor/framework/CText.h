// A multi-line text of the level view, drawn with a bitmap font at a position, scale and colour,
// with an optional typewriter reveal: "%" and a digit in the revealed text pause it for 1, 2, 4,
// 8, 12, 16, 24, 32 or 42 time units. The world owns texts.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CFont;

class CText {
public:
    CText(CFont* font, std::int16_t tag);
    virtual ~CText() = default;
    CText(const CText&) = delete;
    CText& operator=(const CText&) = delete;

    virtual void draw();

    void setVisible(bool on) { visible = on; }
    bool isVisible() const { return visible; }
    void setColor(float r, float g, float b, float a);
    void setAlpha(float a) { color[3] = a; }
    float getAlpha() const { return color[3]; }
    void setPosition(std::int32_t px, std::int32_t py);
    std::int32_t getX() const { return x; }
    std::int32_t getY() const { return y; }
    void addLine(const std::string& line) { lines.push_back(line); }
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
};
