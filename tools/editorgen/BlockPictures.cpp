// The block-type pictures that the editor's attrs.xml names: one top-down picture per style
// image ("images/blocks/...") and one brush-button icon per class of the level file's block
// families ("images/icons/...", with the class's tint baked in so that variants sharing a picture
// look different on their buttons), drawn from the game's tables of block kinds and classes. All
// are 50 x 50, the size of a tile cell and of a brush button.
#include "tools/editorgen/Generators.h"

#include "common/BlockFamilies.h"

#include <algorithm>
#include <cmath>

namespace editorgen {
namespace {

// Pictures and icons are kSize pixels square, and every coordinate below is in pixels of that
// square, with y growing downward.
constexpr int kSize = 50;
constexpr float kPi = 3.14159265f;

const Rgba kInk = rgb(28, 34, 48);
const Rgba kStoneLight = rgb(176, 168, 150);
const Rgba kStoneDark = rgb(118, 110, 96);
const Rgba kWoodLight = rgb(214, 180, 120);
const Rgba kWoodDark = rgb(150, 112, 60);
const Rgba kBrick = rgb(150, 84, 62);
const Rgba kMortar = rgb(90, 70, 62);
const Rgba kGold = rgb(240, 196, 72);
const Rgba kGlow = rgb(120, 200, 255);
const Rgba kFlame = rgb(255, 150, 40);

// Blends from top at y 0 to bottom at y kSize and ignores x; at y 25 the two colours are mixed
// half and half.
std::function<Rgba(float, float)> vertical(Rgba top, Rgba bottom) {
    return [=](float, float y) { return mix(top, bottom, y / kSize); };
}

// The plain floor every standing tile is drawn on: a bevelled stone slab.
void slab(Canvas& c) {
    // Drawn in layers, each fill over the last: a dark rim, the stone face inset by two pixels, a
    // light edge ring, then three joint lines.
    c.fill(roundRect(1, 1, 49, 49, 4), kInk);
    c.fill(roundRect(3, 3, 47, 47, 3), vertical(kStoneLight, kStoneDark));
    c.fill(ring(roundRect(3, 3, 47, 47, 3), 0.6f), rgb(220, 214, 198, 150));
    // A few joints so it reads as stone.
    c.fill(segment(4, 25, 46, 25, 0.5f), rgb(96, 90, 78, 150));
    c.fill(segment(20, 4, 20, 25, 0.5f), rgb(96, 90, 78, 150));
    c.fill(segment(32, 25, 32, 46, 0.5f), rgb(96, 90, 78, 150));
}

void savePoint(Canvas& c, bool start) {
    slab(c);
    // The start point is gold with a star; an ordinary save point is blue with a plain dot, on the
    // same ring and half-transparent disc.
    const Rgba tone = start ? kGold : kGlow;
    c.fill(ring(circle(25, 25, 14), 1.6f), kInk);
    c.fill(ring(circle(25, 25, 14), 1.0f), tone);
    c.fill(circle(25, 25, 9), rgb(tone.r, tone.g, tone.b, 110));
    if (start) {
        // Ten points alternate between radius 8 and radius 3.2, 36 degrees apart, starting
        // straight up at -π/2, which makes a five-pointed star centred on (25, 25).
        std::vector<std::pair<float, float>> star;
        for (int i = 0; i < 10; ++i) {
            const float r = i % 2 ? 3.2f : 8.0f;
            const float a = -kPi / 2 + i * kPi / 5;
            star.push_back({25 + r * std::cos(a), 25 + r * std::sin(a)});
        }
        c.fill(polygon(star), kGold);
    } else {
        c.fill(circle(25, 25, 4), tone);
    }
}

// A gate seen from above: two posts and a barred door, with an arrow for the way it faces.
void gate(Canvas& c, bool exit) {
    slab(c);
    if (exit)
        c.fill(circle(25, 25, 16), [](float x, float y) {
            const float d = std::hypot(x - 25, y - 25) / 16;
            return rgb(255, 200, 90, static_cast<int>(200 * (1 - d)));
        });
    c.fill(roundRect(6, 18, 14, 32, 2), kInk);
    c.fill(roundRect(36, 18, 44, 32, 2), kInk);
    c.fill(roundRect(14, 22, 36, 28, 1), exit ? rgb(120, 70, 40) : rgb(92, 96, 110));
    // Bars stand at x 17, 22, 27 and 32, inside the door that spans x 14 to 36.
    for (float x = 17; x < 35; x += 5)
        c.fill(segment(x, 22, x, 28, 0.7f), kInk);
    // Arrow toward +z, which is down in the editor's view.
    c.fill(polygon({{25, 44}, {19, 36}, {31, 36}}), exit ? kGold : rgb(230, 236, 250));
}

// Each quarter turn maps an output pixel to source (y, 49 - x), which turns the picture clockwise:
// the gate's arrow tip at (25, 44) ends at (5, 25), pointing left. quarterTurns % 4 keeps four or
// more turns from repeating; a negative count gives no turn.
Canvas rotated(const Canvas& source, int quarterTurns) {
    Canvas out(kSize, kSize);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            int sx = x, sy = y;
            for (int i = 0; i < quarterTurns % 4; ++i) {
                const int t = sx;
                sx = sy;
                sy = kSize - 1 - t;
            }
            out.at(x, y) = source.at(sx, sy);
        }
    return out;
}

// The boards fill the rounded rectangle from y 11 to 39, with seams every 7 pixels at y 18, 25 and
// 32, drawn in the dark colour at half strength.
void planks(Canvas& c, Rgba light, Rgba dark) {
    c.fill(roundRect(3, 9, 47, 41, 3), kInk);
    c.fill(roundRect(5, 11, 45, 39, 2), vertical(light, dark));
    for (float y = 18; y < 39; y += 7)
        c.fill(segment(6, y, 44, y, 0.5f), rgb(dark.r / 2, dark.g / 2, dark.b / 2, 160));
}

enum class Flip { Turning, Linked, Plain };

void flipPlatform(Canvas& c, Flip kind) {
    // A translucent dark square over the whole cell stands for the pit, since the planks leave the
    // top and bottom strips uncovered.
    c.fill(roundRect(0, 0, 50, 50, 0), rgb(40, 44, 56, 90));  // the pit under it
    planks(c, kind == Flip::Linked ? rgb(170, 186, 220) : kWoodLight,
           kind == Flip::Linked ? rgb(90, 106, 150) : kWoodDark);
    if (kind == Flip::Plain)
        return;
    // The turn arrow: an arc ending in a head.
    Shape arc = [](float x, float y) {
        const float d = std::fabs(std::hypot(x - 25, y - 31) - 14) - 1.6f;
        return y > 27 ? 1e3f : d;
    };
    c.fill(arc, kFlame);
    c.fill(polygon({{36, 20}, {43, 24}, {37, 29}}), kFlame);
    if (kind == Flip::Linked) {
        c.fill(ring(roundRect(14, 27, 25, 35, 4), 1.2f), kInk);
        c.fill(ring(roundRect(23, 27, 34, 35, 4), 1.2f), kInk);
    }
}

void cracked(Canvas& c) {
    slab(c);
    const Rgba crack = rgb(40, 30, 24);
    c.fill(segment(8, 12, 20, 22, 0.9f), crack);
    c.fill(segment(20, 22, 18, 34, 0.8f), crack);
    c.fill(segment(20, 22, 33, 27, 0.8f), crack);
    c.fill(segment(33, 27, 42, 40, 0.7f), crack);
    c.fill(segment(33, 27, 38, 14, 0.6f), crack);
}

void bricks(Canvas& c, int variant) {
    c.fill(roundRect(1, 1, 49, 49, 2), kInk);
    c.fill(roundRect(2, 2, 48, 48, 1), kMortar);
    // Example: variant 0 gives 4 courses of 11.5 pixels; variant 3 gives 7 courses of about 6.6.
    const int rows = 4 + variant;  // each wall form has its own course height
    const float h = 46.0f / rows;
    for (int r = 0; r < rows; ++r) {
        const float y0 = 2 + r * h;
        const float shift = (r % 2) ? 8.0f : 0.0f;
        // Bricks are 14 wide on a 16-pixel step, odd courses shifted by 8, and clipped to x 3 to
        // 47; a clip narrower than 2 pixels is skipped. On course 0 the brick at x -16 would span
        // 3 to -1 and is dropped, leaving 3–15, 17–31 and 33–47.
        for (float x = -16 + shift; x < 48; x += 16) {
            const float x0 = std::max(3.0f, x + 1), x1 = std::min(47.0f, x + 15);
            if (x1 - x0 < 2)
                continue;
            // The sine of row and position gives each brick a fixed shade between 0.70 and 1.00 of
            // the brick colour, the same on every run.
            const float shade = 0.85f + 0.15f * std::sin(r * 3.1f + x);
            c.fill(roundRect(x0, y0 + 1, x1, y0 + h - 1, 1),
                   rgb(static_cast<int>(kBrick.r * shade), static_cast<int>(kBrick.g * shade),
                       static_cast<int>(kBrick.b * shade)));
        }
    }
}

void flame(Canvas& c, float cx, float cy, float s) {
    // Two diamonds scaled by s, an orange outer one and a pale inner core; the tip rises 9 s above
    // (cx, cy).
    c.fill(polygon({{cx, cy - 9 * s}, {cx + 5 * s, cy}, {cx, cy + 4 * s}, {cx - 5 * s, cy}}), kFlame);
    c.fill(polygon({{cx, cy - 5 * s}, {cx + 2.5f * s, cy}, {cx, cy + 2.5f * s}, {cx - 2.5f * s, cy}}),
           rgb(255, 236, 140));
}

void lowWall(Canvas& c) {
    slab(c);
    c.fill(roundRect(4, 17, 46, 33, 2), kInk);
    c.fill(roundRect(5, 18, 45, 32, 1), kBrick);
    c.fill(segment(5, 25, 45, 25, 0.5f), kMortar);
    for (float x : {14.0f, 26.0f, 38.0f})
        flame(c, x, 16, 0.7f);
}

void tornado(Canvas& c, bool right) {
    slab(c);
    // A spiral of shrinking turns, drawn as short segments.
    float px = 25, py = 25;
    // t runs from 3π/90 to 3π, one and a half turns, while the radius grows from about 2.2 to 17.
    // Each segment starts where the last one ended, the first at the centre. With right the angle
    // rises, which turns clockwise on screen since y points down.
    for (int i = 1; i <= 90; ++i) {
        const float t = i / 90.0f * 3 * kPi;
        const float r = 2 + 5 * t / kPi;
        const float a = right ? t : -t;
        const float x = 25 + r * std::cos(a), y = 25 + r * std::sin(a);
        c.fill(segment(px, py, x, y, 1.3f), rgb(70, 110, 170));
        px = x;
        py = y;
    }
    c.fill(polygon(right ? std::vector<std::pair<float, float>>{{40, 36}, {46, 42}, {37, 44}}
                         : std::vector<std::pair<float, float>>{{10, 36}, {4, 42}, {13, 44}}),
           kFlame);
}

void jumpPad(Canvas& c) {
    slab(c);
    c.fill(circle(25, 25, 15), kInk);
    c.fill(circle(25, 25, 13.5f), vertical(rgb(120, 220, 140), rgb(40, 130, 70)));
    for (float y : {30.0f, 22.0f})
        c.fill(polygon({{25, y - 8}, {33, y}, {29, y}, {25, y - 4}, {21, y}, {17, y}}), rgb(240, 250, 240));
}

void pillar(Canvas& c, float radius) {
    slab(c);
    c.fill(circle(27, 27, radius), rgb(0, 0, 0, 90));  // shadow
    c.fill(circle(25, 25, radius), kInk);
    c.fill(circle(25, 25, radius - 1.5f), [radius](float x, float y) {
        const float d = std::hypot(x - 21, y - 21) / (radius * 1.6f);
        return mix(rgb(230, 222, 204), rgb(130, 122, 108), d);
    });
}

void wallWithTorch(Canvas& c) {
    bricks(c, 0);
    c.fill(roundRect(21, 24, 29, 40, 2), kInk);
    flame(c, 25, 22, 1.0f);
}

void snake(Canvas& c, Rgba body, Rgba belly) {
    float px = 6, py = 30;
    // The path is drawn twice. First comes a 4.2-wide ink stroke, then a 3.0-wide coloured stroke
    // over it, so the ink shows only as an outline. The colour swings between body and belly along
    // the length.
    for (int i = 1; i <= 40; ++i) {
        const float x = 6 + i * 0.9f, y = 30 + 8 * std::sin(i / 40.0f * 2.5f * kPi);
        c.fill(segment(px, py, x, y, 4.2f), kInk);
        px = x;
        py = y;
    }
    px = 6;
    py = 30;
    for (int i = 1; i <= 40; ++i) {
        const float x = 6 + i * 0.9f, y = 30 + 8 * std::sin(i / 40.0f * 2.5f * kPi);
        c.fill(segment(px, py, x, y, 3.0f), mix(body, belly, 0.5f + 0.5f * std::sin(i * 0.9f)));
        px = x;
        py = y;
    }
    // The head sits at the path's end, at x 42 and y 30 + 8 sin(2.5π) = 38, with the eye slightly
    // up and to the right.
    c.fill(circle(42, 30 + 8 * std::sin(2.5f * kPi), 5.5f), kInk);
    c.fill(circle(42, 30 + 8 * std::sin(2.5f * kPi), 4.3f), body);
    c.fill(circle(43.5f, 28 + 8 * std::sin(2.5f * kPi), 1.0f), rgb(250, 60, 40));
}

void rabbit(Canvas& c) {
    const Rgba fur = rgb(200, 178, 150);
    c.fill(roundRect(14, 4, 21, 24, 3.5f), kInk);
    c.fill(roundRect(29, 4, 36, 24, 3.5f), kInk);
    c.fill(roundRect(15.5f, 5.5f, 19.5f, 22, 2), rgb(236, 170, 170));
    c.fill(roundRect(30.5f, 5.5f, 34.5f, 22, 2), rgb(236, 170, 170));
    c.fill(circle(25, 31, 13), kInk);
    c.fill(circle(25, 31, 11.5f), fur);
    c.fill(circle(20, 29, 1.8f), kInk);
    c.fill(circle(30, 29, 1.8f), kInk);
    c.fill(polygon({{25, 34}, {22.5f, 32}, {27.5f, 32}}), rgb(200, 90, 100));
}

void demon(Canvas& c) {
    c.fill(polygon({{12, 16}, {8, 2}, {19, 11}}), kInk);
    c.fill(polygon({{38, 16}, {42, 2}, {31, 11}}), kInk);
    c.fill(circle(25, 28, 16), kInk);
    c.fill(circle(25, 28, 14.5f), vertical(rgb(220, 70, 50), rgb(120, 20, 20)));
    c.fill(polygon({{15, 24}, {23, 27}, {16, 29}}), kGold);
    c.fill(polygon({{35, 24}, {27, 27}, {34, 29}}), kGold);
    c.fill(segment(17, 37, 33, 37, 1.2f), kInk);
}

void noCreature(Canvas& c) {
    c.fill(ring(circle(25, 25, 16), 1.5f), rgb(200, 200, 210));
    c.fill(segment(14, 14, 36, 36, 1.8f), rgb(200, 200, 210));
}

void energy(Canvas& c) {
    c.fill(circle(25, 25, 20), kInk);
    c.fill(circle(25, 25, 18.5f), vertical(rgb(110, 200, 255), rgb(30, 90, 200)));
    c.fill(polygon({{28, 7}, {14, 28}, {24, 28}, {20, 43}, {36, 21}, {26, 21}}), rgb(255, 244, 150));
}

void corn(Canvas& c) {
    c.fill(polygon({{25, 4}, {36, 20}, {32, 44}, {18, 44}, {14, 20}}), kInk);
    for (int row = 0; row < 7; ++row)
        for (int col = 0; col < 3; ++col) {
            // Odd rows are shifted 2.5 pixels right so the kernels interlock; rows start at y 11
            // and step by 4.6.
            const float y = 11 + row * 4.6f, x = 20 + col * 5 + (row % 2 ? 2.5f : 0);
            if (x < 33)
                c.fill(circle(x, y, 2.2f), rgb(250, 206, 60));
        }
    c.fill(polygon({{18, 44}, {8, 30}, {22, 36}}), rgb(90, 170, 70));
    c.fill(polygon({{32, 44}, {42, 30}, {28, 36}}), rgb(90, 170, 70));
}

void goldBird(Canvas& c) {
    const Rgba gold = kGold;
    c.fill(polygon({{6, 20}, {25, 26}, {44, 20}, {34, 32}, {25, 30}, {16, 32}}), kInk);
    c.fill(polygon({{9, 21.5f}, {25, 27}, {41, 21.5f}, {33, 30}, {25, 28.5f}, {17, 30}}), gold);
    c.fill(circle(25, 22, 5), kInk);
    c.fill(circle(25, 22, 3.8f), gold);
    c.fill(polygon({{25, 17}, {22.5f, 13}, {27.5f, 13}}), rgb(255, 150, 40));
    c.fill(polygon({{21, 31}, {25, 42}, {29, 31}}), gold);
}

void sign(Canvas& c) {
    c.fill(roundRect(22, 28, 28, 48, 1), kInk);
    c.fill(roundRect(23, 28, 27, 47, 1), kWoodDark);
    c.fill(roundRect(5, 6, 45, 32, 3), kInk);
    c.fill(roundRect(7, 8, 43, 30, 2), vertical(kWoodLight, kWoodDark));
    for (float y : {14.0f, 19.0f, 24.0f})
        c.fill(segment(12, y, 38, y, 1.0f), rgb(90, 60, 30));
}

void musicTrigger(Canvas& c) {
    for (int i = 0; i < 16; ++i) {
        // Sixteen dashes on a circle of radius 20, each π/14 long on a π/8 step, which leaves
        // short gaps between them.
        const float a0 = i * kPi / 8, a1 = a0 + kPi / 14;
        c.fill(segment(25 + 20 * std::cos(a0), 25 + 20 * std::sin(a0), 25 + 20 * std::cos(a1),
                       25 + 20 * std::sin(a1), 1.3f),
               rgb(180, 120, 255));
    }
    c.fill(segment(30, 12, 30, 32, 1.4f), rgb(240, 240, 250));
    c.fill(segment(30, 12, 38, 16, 1.6f), rgb(240, 240, 250));
    c.fill(circle(26, 33, 4.5f), rgb(240, 240, 250));
}

using Painter = std::function<void(Canvas&)>;

// Pairs a picture's file name with the function that paints it onto an empty kSize canvas.
struct Picture {
    const char* name;  // images/blocks/<name>.png
    Painter paint;
};

const std::vector<Picture>& pictures() {
    // Built once on first use and kept for the process. makeBlockPictures writes one file per
    // entry, and pictureNamed searches the list by name, so any name a table refers to must appear
    // here exactly.
    static const std::vector<Picture> all = {
        {"tile_savepoint_start", [](Canvas& c) { savePoint(c, true); }},
        {"tile_gate_exit", [](Canvas& c) { gate(c, true); }},
        {"tile_flip", [](Canvas& c) { flipPlatform(c, Flip::Turning); }},
        {"tile_ground", [](Canvas& c) { slab(c); }},
        {"tile_savepoint", [](Canvas& c) { savePoint(c, false); }},
        {"tile_cracked", cracked},
        {"tile_linkedflip", [](Canvas& c) { flipPlatform(c, Flip::Linked); }},
        {"tile_wall_torch", wallWithTorch},
        {"tile_lowwall", lowWall},
        {"tile_tornado_left", [](Canvas& c) { tornado(c, false); }},
        {"tile_tornado_right", [](Canvas& c) { tornado(c, true); }},
        {"tile_jump", jumpPad},
        {"tile_plainflip", [](Canvas& c) { flipPlatform(c, Flip::Plain); }},
        {"tile_bigpillar", [](Canvas& c) { pillar(c, 18); }},
        {"tile_wall_0", [](Canvas& c) { bricks(c, 0); }},
        {"tile_wall_1", [](Canvas& c) { bricks(c, 1); }},
        {"tile_wall_2", [](Canvas& c) { bricks(c, 2); }},
        {"tile_wall_3", [](Canvas& c) { bricks(c, 3); }},
        {"tile_pillar", [](Canvas& c) { pillar(c, 11); }},
        {"tile_gate_1",
         [](Canvas& c) {
             // Turned gates are painted on a separate canvas and rotated; the result then replaces
             // the canvas handed in.
             Canvas g(kSize, kSize);
             gate(g, false);
             c = rotated(g, 1);
         }},
        {"tile_gate_2",
         [](Canvas& c) {
             Canvas g(kSize, kSize);
             gate(g, false);
             c = rotated(g, 2);
         }},
        {"tile_gate_3",
         [](Canvas& c) {
             Canvas g(kSize, kSize);
             gate(g, false);
             c = rotated(g, 3);
         }},
        {"creature_snake_black", [](Canvas& c) { snake(c, rgb(50, 50, 60), rgb(110, 110, 120)); }},
        {"creature_snake_white", [](Canvas& c) { snake(c, rgb(236, 236, 226), rgb(190, 190, 170)); }},
        {"creature_rabbit", rabbit},
        {"creature_none", noCreature},
        {"creature_demon", demon},
        {"pickup_energy", energy},
        {"pickup_corn", corn},
        {"pickup_goldbird", goldBird},
        {"sign_tutorial", sign},
        {"trigger_music", musicTrigger},
    };
    return all;
}

// The painter of a picture; null for a name no painter has.
const Picture* pictureNamed(const std::string& name) {
    // A linear search by exact name; when names repeat, the first entry wins.
    for (const Picture& p : pictures())
        if (name == p.name)
            return &p;
    return nullptr;
}

// The icon of a choice: its picture with the choice's tint, on an opaque button face.
Canvas icon(const Picture& picture, BlockKind::Tint tint) {
    float red = 1, green = 1, blue = 1;
    BlockKind::tintFactors(tint, red, green, blue);
    // The opaque grey face goes under the art, so transparent parts of the picture show the button
    // colour.
    Canvas face(kSize, kSize, rgb(222, 226, 232));
    Canvas art(kSize, kSize);
    picture.paint(art);
    // Each colour channel is multiplied by its factor and truncated to an integer, with alpha
    // kept; a factor of 0.5 turns a red of 240 into 120.
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            Rgba& p = art.at(x, y);
            p = rgb(static_cast<int>(p.r * red), static_cast<int>(p.g * green), static_cast<int>(p.b * blue),
                    p.a);
        }
    face.draw(art, 0, 0);
    return face;
}

// Every picture, and one icon per class of every block family, in the order of the tables the
// game reads its levels with (the same pictures and tints that attrs.xml names, which the build
// checks).
void makeBlockPictures(const Output& out) {
    for (const Picture& p : pictures()) {
        Canvas c(kSize, kSize);
        p.paint(c);
        out.png(std::string("images/blocks/") + p.name + ".png", c);
    }
    for (const BlockFamily& family : BlockFamily::all()) {
        // The classes are the choices of each family's first column. Each icon is named by the
        // family for its index, the same name attrscheck expects.
        const std::vector<BlockChoice> classes = family.choices(family.columns.front());
        for (std::size_t i = 0; i < classes.size(); ++i) {
            const Picture* picture = pictureNamed(classes[i].picture);
            // A class that names a picture with no painter is reported through out.fail and
            // skipped; the remaining icons are still written.
            if (!picture) {
                out.fail(std::string("no picture \"") + classes[i].picture + "\" for " + classes[i].name);
                continue;
            }
            out.png("images/icons/" + family.iconName(static_cast<int>(i)) + ".png",
                    icon(*picture, classes[i].tint));
        }
    }
}

// This static object is built before main with the generator's name and entry point.
GeneratorRegistration reg("block pictures", &makeBlockPictures);

}  // namespace
}  // namespace editorgen
