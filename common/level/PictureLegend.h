#pragma once

// The legend of the level pictures, which tools/levelpictures draws at build time and the campaign
// page shows: the marks in the order the legend lists them, each with its caption. The tool draws
// the legend strip, one square swatch for each entry side by side in this order; the page lays the
// swatches out and writes the captions beside them.
namespace PictureLegend {

enum class Swatch {
    Start,
    Portal,
    SavePoint,
    Corn,
    Energy,
    GoldBird,
    Creature,
    Ground,
    Wall,
    LowWall,
    Drop,
    Platform,
    Pit,
    Cracked,
    JumpPlatform,
    Tornado,
    Pillar
};

struct Entry {
    Swatch swatch;
    const char* caption;
};

inline constexpr Entry Entries[] = {
    {Swatch::Start, "Start"},
    {Swatch::Portal, "Exit portal"},
    {Swatch::SavePoint, "Save point"},
    {Swatch::Corn, "Corn"},
    {Swatch::Energy, "Power-up"},
    {Swatch::GoldBird, "Golden bird"},
    {Swatch::Creature, "Creature"},
    {Swatch::Ground, "Ground"},
    {Swatch::Wall, "Wall"},
    {Swatch::LowWall, "Low wall"},
    {Swatch::Drop, "Drop: red edge"},
    {Swatch::Platform, "Flip platform"},
    {Swatch::Pit, "Turned over: a hole"},
    {Swatch::Cracked, "Cracked platform"},
    {Swatch::JumpPlatform, "Jump platform"},
    {Swatch::Tornado, "Tornado"},
    {Swatch::Pillar, "Pillar"},
};
inline constexpr int Count = static_cast<int>(sizeof(Entries) / sizeof(Entries[0]));

// A swatch's side in pixels: the strip is Count swatches wide and one high.
inline constexpr int SwatchPixels = 16;
// The strip, among the game's textures.
inline constexpr const char* StripFile = "picture_legend.png";

}  // namespace PictureLegend
