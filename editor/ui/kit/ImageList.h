// Image lists and bitmaps held by shared ownership; the native object goes with the last owner.
#pragma once

#include "platform/win32/win32.h"

#include <memory>
#include <string>

namespace SmartWin {

class Bitmap {
public:
    explicit Bitmap(HBITMAP handle) : handle_(handle) {}
    ~Bitmap();
    Bitmap(const Bitmap&) = delete;
    Bitmap& operator=(const Bitmap&) = delete;
    HBITMAP handle() const { return handle_; }
    // A Windows bitmap file; the handle is null when it cannot be read.
    static std::shared_ptr<Bitmap> fromFile(const std::string& path);

private:
    HBITMAP handle_;
};

class ImageList {
public:
    // Throws xCeption when the list cannot be made.
    ImageList(int width, int height, UINT flags, int initial = 0, int grow = 0);
    ~ImageList();
    ImageList(const ImageList&) = delete;
    ImageList& operator=(const ImageList&) = delete;
    HIMAGELIST handle() const { return handle_; }
    int size() const { return ImageList_GetImageCount(handle_); }
    // Adds the bitmap cut into images of the list's width (the list keeps copies); throws on failure.
    void add(HBITMAP bitmap, HBITMAP mask = nullptr);

private:
    HIMAGELIST handle_;
};

}  // namespace SmartWin
