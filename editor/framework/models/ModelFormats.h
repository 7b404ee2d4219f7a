#pragma once
// The model file forms as plain data, before images and palettes are looked up: parsing and
// checking of the binary (.tmf) and text (.tma/.txt) forms and of the ".asc" form, and writing of
// the binary form. The model classes turn this content into a drawable model.
#include "editor/framework/models/Model.h"

#include <array>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

namespace qel {

// Header magic and version of the binary form.
constexpr std::int32_t kModelMagic = 666000;
constexpr std::uint8_t kModelVersion = 1;

// The fifteen bytes of a stored material, in file order.
enum MaterialByte {
    AmbientRed = 0,
    DiffuseRed = 3,
    SpecularRed = 6,
    EmissionRed = 9,
    Shininess = 12,
    TextureRef = 13,
    PaletteRef = 14,
    MaterialBytes = 15
};
using MaterialRecord = std::array<std::uint8_t, MaterialBytes>;

struct TarvelContent {
    std::vector<ModelVertex> vertices;     // flag and position
    std::vector<ModelTriangle> triangles;  // corners already unwound, u and v
    std::vector<ModelGroup> groups;
    std::vector<MaterialRecord> materials;
    std::vector<std::string> textureNames;
    std::vector<std::string> paletteNames;
    // The text form counts palette references from 0 (past the end: none); the binary form from
    // 1 (0: none).
    bool paletteRefFromZero = false;
};

// Both readers fail (false) when the stream ends or fails before the last material, or when a
// triangle corner or a group's triangle lies outside its list; error names what was wrong.
bool parseTarvelBinary(std::istream& in, TarvelContent& out, std::string& error);
bool parseTarvelText(std::istream& in, TarvelContent& out, std::string& error);
// Writes the binary form; false (and nothing written) when a count or index is wider than its
// field or a name is empty or holds white space.
bool writeTarvelBinary(std::ostream& out, const TarvelContent& content, std::string& error);

// Name index (0-based) that a material's texture or palette reference names, or -1 for none.
int textureNameIndex(const TarvelContent& content, const MaterialRecord& m);
int paletteNameIndex(const TarvelContent& content, const MaterialRecord& m);

// A colour or shininess in 0..1 as its stored byte: times 255, truncated, held to 0..255.
std::uint8_t colourByte(float value);

struct AscContent {
    std::vector<ModelVertex> vertices;
    std::vector<ModelTriangle> triangles;          // corners in stored (reversed) order, texture coords 0
    std::string texturePath;                       // empty: no texture
    std::vector<std::array<float, 2>> skinPoints;  // (u, 1 - v)
    struct SkinTriangle {
        std::int32_t triangle;
        std::int32_t points[3];  // per corner, reversed like the vertex indices
    };
    std::vector<SkinTriangle> skinTriangles;
};

// Reads the ".asc" form; fails on a section cut short, a line without its numbers, or a
// vertex or skin point index outside its list. Skin triangles are applied to the triangles.
bool parseAsc(std::istream& in, AscContent& out, std::string& error);

}  // namespace qel
