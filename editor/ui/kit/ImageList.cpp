/*
 * Wraps bitmaps and image lists so each destructor releases its native object. A bitmap load that
 * fails still yields a wrapper with a null handle, while image-list creation and adding throw
 * xCeption.
 */
#include "editor/ui/kit/ImageList.h"

#include "editor/ui/kit/xCeption.h"

namespace SmartWin {

Bitmap::~Bitmap() {
    if (handle_)
        DeleteObject(handle_);
}

std::shared_ptr<Bitmap> Bitmap::fromFile(const std::string& path) {
    return std::make_shared<Bitmap>(
        static_cast<HBITMAP>(LoadImageA(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE)));
}

ImageList::ImageList(int width, int height, UINT flags, int initial, int grow)
    : handle_(ImageList_Create(width, height, flags, initial, grow)) {
    if (!handle_)
        throw xCeption("Error while trying to create ImageList");
}

ImageList::~ImageList() {
    ImageList_Destroy(handle_);
}

void ImageList::add(HBITMAP bitmap, HBITMAP mask) {
    // ImageList_Add returns the index of the first new image, or -1 on failure.
    if (ImageList_Add(handle_, bitmap, mask) == -1)
        throw xCeption("Error while trying to add bitmap to ImageList");
}

}  // namespace SmartWin
