// The editor's interface pictures: the default block picture and cursor ("images/aset.png"), the
// selection marker ("images/select.png"), the brush-button fallback ("images/flip.png") and the
// tool-panel strips of 16 x 16 pictures with their mask.
#include "tools/editorgen/Generators.h"

#include <cmath>

namespace editorgen {
namespace {

// One palette for every interface picture: slate blues with a warm accent.
const Rgba kInk = rgb(28, 34, 48);
const Rgba kSlateTop = rgb(118, 146, 186);
const Rgba kSlateBottom = rgb(58, 78, 116);
const Rgba kHighlight = rgb(226, 236, 250);
const Rgba kAccent = rgb(240, 176, 64);

std::function<Rgba(float, float)> vertical(Rgba top, Rgba bottom, float y0, float y1) {
    return [=](float, float y) { return mix(top, bottom, (y - y0) / (y1 - y0)); };
}

// A bevelled stone-like block filling a 50 x 50 cell: the picture of a block with no style.
Canvas blockPicture() {
    Canvas c(50, 50);
    c.fill(roundRect(1, 1, 49, 49, 6), kInk);
    c.fill(roundRect(3, 3, 47, 47, 5), vertical(kSlateTop, kSlateBottom, 3, 47));
    c.fill(roundRect(6, 6, 44, 44, 3), vertical(rgb(96, 122, 164), rgb(70, 92, 132), 6, 44));
    c.fill(ring(roundRect(3, 3, 47, 47, 5), 0.6f), rgb(190, 208, 236, 160));
    // A small diamond marks the centre, where the block snaps.
    c.fill(polygon({{25, 17}, {33, 25}, {25, 33}, {17, 25}}), kHighlight);
    c.fill(polygon({{25, 20}, {30, 25}, {25, 30}, {20, 25}}), kAccent);
    return c;
}

// A flip platform seen from above, with the turn arrow: the icon of a choice that has none.
Canvas flipPicture() {
    Canvas c(50, 50, rgb(222, 226, 232));
    c.fill(roundRect(6, 14, 44, 36, 4), kInk);
    c.fill(roundRect(8, 16, 42, 34, 3), vertical(rgb(214, 180, 120), rgb(150, 112, 60), 16, 34));
    c.fill(segment(10, 25, 40, 25, 0.6f), rgb(120, 84, 40));
    // Turn arrow: an arc over the platform ending in an arrow head.
    Shape arc = [](float x, float y) {
        const float d = std::fabs(std::hypot(x - 25, y - 30) - 20) - 1.6f;
        return y > 22 ? 1e3f : d;
    };
    c.fill(arc, kAccent);
    c.fill(polygon({{39, 17}, {47, 21}, {41, 27}}), kAccent);
    return c;
}

// Ten by ten, white, scaled over a whole cell and tinted by the marker: a frame with a light
// fill so that the block under it stays visible.
Canvas selectPicture() {
    Canvas c(10, 10, rgb(255, 255, 255, 70));
    for (int i = 0; i < 10; ++i) {
        c.at(i, 0) = c.at(i, 9) = c.at(0, i) = c.at(9, i) = rgb(255, 255, 255, 255);
    }
    return c;
}

// The 16 x 16 tool pictures. Index 1 Select, 2 Erase and 5 Draw are shown; 0, 3 and 4 are spares
// that keep the strip's layout (grid, magnifier and stamp).
void toolPicture(Canvas& c, int index, int ox, bool hot) {
    const Rgba ink = kInk;
    const Rgba body = hot ? rgb(120, 170, 240) : rgb(90, 128, 186);
    const Rgba warm = hot ? rgb(255, 196, 86) : kAccent;
    auto at = [ox](float x) { return x + ox; };
    switch (index) {
        case 0:  // grid
            for (int i = 0; i < 4; ++i) {
                c.fill(segment(at(2 + 4 * i), 2, at(2 + 4 * i), 14, 0.5f), body);
                c.fill(segment(at(2), 2 + 4 * i, at(14), 2 + 4 * i, 0.5f), body);
            }
            break;
        case 1:  // select: dashed marquee with a pointer
            for (int i = 0; i < 5; ++i) {
                const float s = 1.5f + 2.6f * i;
                c.fill(segment(at(s), 1.5f, at(s + 1.3f), 1.5f, 0.5f), ink);
                c.fill(segment(at(s), 10.5f, at(s + 1.3f), 10.5f, 0.5f), ink);
            }
            for (int i = 0; i < 4; ++i) {
                const float s = 1.5f + 2.6f * i;
                c.fill(segment(at(1.5f), s, at(1.5f), s + 1.3f, 0.5f), ink);
                c.fill(segment(at(13), s, at(13), s + 1.3f, 0.5f), ink);
            }
            c.fill(polygon({{at(7), 5},
                            {at(15), 11},
                            {at(11.5f), 11.5f},
                            {at(13.5f), 15.5f},
                            {at(12), 16},
                            {at(10), 12.5f},
                            {at(7.5f), 14.5f}}),
                   ink);
            c.fill(polygon({{at(8), 7},
                            {at(13), 10.6f},
                            {at(10.5f), 11},
                            {at(12.3f), 14.6f},
                            {at(11.9f), 14.8f},
                            {at(10.1f), 11.4f},
                            {at(8.2f), 12.8f}}),
                   rgb(255, 255, 255));
            break;
        case 2:  // erase: a tilted eraser over a wiped line
            c.fill(segment(at(2), 14.5f, at(14), 14.5f, 0.6f), body);
            c.fill(polygon({{at(1.5f), 10}, {at(8), 3.5f}, {at(14.5f), 10}, {at(8), 16.5f}}), ink);
            c.fill(polygon({{at(3), 10}, {at(8), 5}, {at(13), 10}, {at(8), 15}}),
                   hot ? rgb(255, 170, 190) : rgb(236, 140, 160));
            c.fill(polygon({{at(3), 10}, {at(5.5f), 7.5f}, {at(10.5f), 12.5f}, {at(8), 15}}),
                   rgb(250, 250, 250));
            break;
        case 3:  // magnifier
            c.fill(ring(circle(at(6.5f), 6.5f, 4.5f), 1.0f), ink);
            c.fill(circle(at(6.5f), 6.5f, 3.4f), rgb(200, 226, 250, 200));
            c.fill(segment(at(10), 10, at(14.5f), 14.5f, 1.4f), ink);
            break;
        case 4:  // stamp
            c.fill(roundRect(at(5), 1.5f, at(11), 8, 2), ink);
            c.fill(roundRect(at(2), 8, at(14), 12, 1), body);
            c.fill(segment(at(2), 14.5f, at(14), 14.5f, 0.8f), warm);
            break;
        case 5:  // draw: a pencil
            c.fill(polygon({{at(11.5f), 1}, {at(15), 4.5f}, {at(5), 14.5f}, {at(1.5f), 11}}), ink);
            c.fill(polygon({{at(11.5f), 2.5f}, {at(13.5f), 4.5f}, {at(4.5f), 13.5f}, {at(2.5f), 11.5f}}),
                   warm);
            c.fill(polygon({{at(1.5f), 11}, {at(5), 14.5f}, {at(0.5f), 15.5f}}), ink);
            c.fill(polygon({{at(11.5f), 1}, {at(15), 4.5f}, {at(13.5f), 6}, {at(10), 2.5f}}), body);
            break;
    }
}

void makeInterfaceImages(const Output& out) {
    out.png("images/aset.png", blockPicture());
    out.png("images/flip.png", flipPicture());
    out.png("images/select.png", selectPicture());

    const int count = 6;
    Canvas normal(16 * count, 16), hot(16 * count, 16);
    for (int i = 0; i < count; ++i) {
        toolPicture(normal, i, 16 * i, false);
        toolPicture(hot, i, 16 * i, true);
    }
    // Image lists with a mask want black where the picture is see-through, and a mask that is
    // white there and black under the picture.
    Canvas mask(16 * count, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16 * count; ++x) {
            const bool opaque = normal.at(x, y).a >= 96 || hot.at(x, y).a >= 96;
            mask.at(x, y) = opaque ? rgb(0, 0, 0) : rgb(255, 255, 255);
            for (Canvas* c : {&normal, &hot}) {
                Rgba& p = c->at(x, y);
                p = opaque ? rgb(p.r, p.g, p.b) : rgb(0, 0, 0);
            }
        }
    out.bmp24("images/toolbar_d.bmp", normal);
    out.bmp24("images/toolbar.bmp", hot);
    out.bmp24("images/toolbar_mask.bmp", mask);
}

GeneratorRegistration reg("interface images", &makeInterfaceImages);

}  // namespace
}  // namespace editorgen
