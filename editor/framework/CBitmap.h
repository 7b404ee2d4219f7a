// An image of the editor: decoded through FreeImage into a 32-bit OpenGL texture, whose row 0 is
// the bottom of the picture. The world's texture list creates and owns every image.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class ImagePalette;

class CBitmap {
public:
    enum class Report { Errors, Silent };

    // Loads the file; on failure reports "Error loading file " + path (ErrorReports) unless silent.
    explicit CBitmap(const std::string& path, Report report = Report::Errors);
    virtual ~CBitmap();
    CBitmap(const CBitmap&) = delete;
    CBitmap& operator=(const CBitmap&) = delete;

    // The texture to draw with; plain images ignore the palette. An image decoded before any
    // OpenGL context existed gets its texture here, on the first request made with a context.
    virtual unsigned getTexture(ImagePalette* palette);
    // Loads once: a second call on a loaded image returns false and changes nothing.
    virtual bool load(const std::string& path, int unused = 0);

    bool loadFile(const std::string& path) { return load(path, 0); }
    int getWidth() const { return width; }
    int getHeight() const { return height; }
    int getDepth() const { return depth; }
    std::string getPath() const { return path; }
    const std::uint8_t* getData() const { return data.empty() ? nullptr : data.data(); }
    bool isLoaded() const { return loaded; }
    void setTexture(unsigned name) { texture = name; }
    void freeData() { std::vector<std::uint8_t>().swap(data); }

protected:
    CBitmap() = default;  // for derived images, whose constructors run their own load

    std::vector<std::uint8_t> data;  // index data of a raw image; empty for decoded images
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t depth = 0;
    unsigned texture = 0;
    std::string path;
    bool loaded = false;

private:
    std::vector<std::uint8_t> pendingPixels;  // decoded BGRA bytes waiting for a context
};

// Creates a texture bound to GL_TEXTURE_2D with the framework's parameters (repeat, linear,
// modulate) and uploads RGBA or BGRA bytes, bottom row first: level 0 only when both sides are
// powers of two and mipmaps are not asked for, else a mipmap chain. Returns 0 without a context.
unsigned uploadTexture(const std::uint8_t* pixels, int width, int height, unsigned format, bool mipmaps);
