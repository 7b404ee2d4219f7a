#include "editor/framework/CBitmap.h"

#include "editor/framework/GLContext.h"
#include "editor/framework/ErrorReports.h"

#include <FreeImage.h>
#include <GL/gl.h>
#include <GL/glu.h>

CBitmap::CBitmap(const std::string& file, Report report) {
    if (!load(file, 0) && report == Report::Errors)
        ErrorReports::report("Error loading file " + file);
}

CBitmap::~CBitmap() {
    if (texture != 0 && glContextCurrent())
        glDeleteTextures(1, &texture);
}

unsigned CBitmap::getTexture(ImagePalette*) {
    if (texture == 0 && !pendingPixels.empty() && glContextCurrent()) {
        texture = uploadTexture(pendingPixels.data(), width, height, GL_BGRA, true);
        std::vector<std::uint8_t>().swap(pendingPixels);
    }
    return texture;
}

bool CBitmap::load(const std::string& file, int) {
    if (loaded)
        return false;
    path = file;  // kept even when decoding fails, so the texture list finds the failed image

    FREE_IMAGE_FORMAT format = FreeImage_GetFileType(file.c_str(), 0);
    if (format == FIF_UNKNOWN)
        format = FreeImage_GetFIFFromFilename(file.c_str());
    if (format == FIF_UNKNOWN || !FreeImage_FIFSupportsReading(format))
        return false;
    FIBITMAP* decoded = FreeImage_Load(format, file.c_str(), 0);
    if (!decoded)
        return false;
    const int w = static_cast<int>(FreeImage_GetWidth(decoded));
    const int h = static_cast<int>(FreeImage_GetHeight(decoded));
    FIBITMAP* rgba = FreeImage_ConvertTo32Bits(decoded);
    FreeImage_Unload(decoded);
    if (!rgba)
        return false;

    width = w;
    height = h;
    // FreeImage keeps rows bottom first, so texture row 0 is the bottom of the picture. Images
    // asked for before the level view made its context (the main window preloads the selection
    // marker's picture) keep their pixels until a context can take them.
    if (glContextCurrent()) {
        texture = uploadTexture(FreeImage_GetBits(rgba), w, h, GL_BGRA, true);
    } else {
        const BYTE* bits = FreeImage_GetBits(rgba);
        pendingPixels.assign(bits, bits + static_cast<std::size_t>(w) * h * 4);
    }
    FreeImage_Unload(rgba);
    depth = 32;
    freeData();
    loaded = true;
    return true;
}

unsigned uploadTexture(const std::uint8_t* pixels, int w, int h, unsigned format, bool mipmaps) {
    if (!glContextCurrent() || w <= 0 || h <= 0)
        return 0;
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    // Drawn smaller than its size (a zoomed-out view), a mipmapped image stays smooth rather than
    // sparkling.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (mipmaps)
        gluBuild2DMipmaps(GL_TEXTURE_2D, GL_RGBA, w, h, format, GL_UNSIGNED_BYTE, pixels);
    else
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, format, GL_UNSIGNED_BYTE, pixels);
    return name;
}
