// GDI objects the window code uses: stock fonts and brushes, icons and cursors, bitmaps (loaded from
// BMP files or made from DIB pixels) and image lists.
#include "platform/win32/detail.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

using namespace win32::detail;

namespace {

// What a handle in g_objects stands for; the pixel queries below check it before handing out
// pixels.
enum class Kind { Font, Brush, Icon, Cursor, Bitmap };

// Pixels are kept top row first as R, G, B, A.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<BYTE> rgba;
};

struct GdiObject {
    Kind kind = Kind::Bitmap;
    // Stock objects survive DeleteObject and resetGdi, so handles cached in g_stock,
    // g_sharedIcons, g_appIcon and g_arrow stay valid.
    bool stock = false;
    Image image;
};

struct ImageListData {
    // Size of every cell in the list; ImageList_Add cuts and pads each added bitmap to it.
    int cx = 0;
    int cy = 0;
    // Only ILC_MASK is read, by ImageList_Add, to decide whether a mask is applied.
    UINT flags = 0;
    std::vector<Image> images;
};

// Every handle made by add is looked up here; deleting a handle removes its entry, after which
// object returns null for it.
std::map<HGDIOBJ, GdiObject> g_objects;
// One handle per stock index, made on first request and returned on each later one.
std::map<int, HGDIOBJ> g_stock;
std::map<HIMAGELIST, ImageListData> g_lists;
// The one pictureless icon LoadIconA returns for any name without a registered picture.
HGDIOBJ g_appIcon = nullptr;
// Icon resources the program registered, by id and size, and the icon LoadIconA shares for each id.
std::map<WORD, std::map<int, Image>> g_iconResources;
std::map<WORD, HGDIOBJ> g_sharedIcons;
// The one cursor that LoadCursorA, and LoadImageA for cursors, return whatever the name.
HGDIOBJ g_arrow = nullptr;

HGDIOBJ add(Kind kind, bool stock, Image image = {}) {
    HGDIOBJ h = newHandle<HGDIOBJ>();
    g_objects[h] = GdiObject{kind, stock, std::move(image)};
    return h;
}

// Null for a handle never made or already deleted; every caller checks for it.
GdiObject* object(HGDIOBJ h) {
    auto it = g_objects.find(h);
    return it == g_objects.end() ? nullptr : &it->second;
}

// Reads little-endian. A read past the end gives 0 instead of touching memory, so a truncated
// header yields zero fields that later checks reject. The top byte is widened first so the shift
// by 24 stays unsigned.
uint32_t le32(const std::vector<BYTE>& d, size_t at) {
    return at + 4 <= d.size()
               ? (d[at] | d[at + 1] << 8 | d[at + 2] << 16 | static_cast<uint32_t>(d[at + 3]) << 24)
               : 0;
}
uint16_t le16(const std::vector<BYTE>& d, size_t at) {
    return at + 2 <= d.size() ? static_cast<uint16_t>(d[at] | d[at + 1] << 8) : 0;
}

// Decodes uncompressed DIB pixels (1, 4, 8, 24 or 32 bits, palette for the indexed depths).
bool decodeDib(const BITMAPINFOHEADER& h, const RGBQUAD* palette, int paletteSize, const BYTE* bits,
               size_t bitsSize, Image& out) {
    const int bpp = h.biBitCount;
    // Accepts uncompressed data, and compression 3 only at 32 bits. In that case no channel masks
    // are read and the bytes are taken in the same order as uncompressed data.
    if (h.biWidth <= 0 || h.biHeight == 0 ||
        (h.biCompression != BI_RGB && !(h.biCompression == 3 && bpp == 32)))
        return false;
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 24 && bpp != 32)
        return false;
    const int width = h.biWidth;
    // A positive height means the last row is stored first; a negative one means top row first.
    const bool bottomUp = h.biHeight > 0;
    const int height = bottomUp ? h.biHeight : -h.biHeight;
    // Each row is padded to a multiple of 4 bytes. For example, width 3 at 24 bits is 72 bits,
    // (72+31)/32 = 3, so 12 bytes per row.
    const size_t stride = ((static_cast<size_t>(width) * bpp + 31) / 32) * 4;
    // The buffer must hold every padded row, or nothing is decoded.
    if (!bits || bitsSize < stride * static_cast<size_t>(height))
        return false;
    out.width = width;
    out.height = height;
    // Alpha starts at 255 and is never changed, so every decoded pixel is opaque.
    out.rgba.assign(static_cast<size_t>(width) * height * 4, 255);
    for (int row = 0; row < height; ++row) {
        const BYTE* src = bits + stride * static_cast<size_t>(bottomUp ? height - 1 - row : row);
        BYTE* dst = &out.rgba[static_cast<size_t>(row) * width * 4];
        for (int x = 0; x < width; ++x, dst += 4) {
            // Deep pixels are stored blue, green, red; the fourth byte of a 32-bit pixel is
            // skipped.
            if (bpp >= 24) {
                const BYTE* p = src + x * (bpp / 8);
                dst[0] = p[2];
                dst[1] = p[1];
                dst[2] = p[0];
                continue;
            }
            int index = 0;
            if (bpp == 8)
                index = src[x];
            if (bpp == 4)
                index = (src[x / 2] >> ((x % 2) ? 0 : 4)) & 0xF;
            if (bpp == 1)
                index = (src[x / 8] >> (7 - x % 8)) & 1;
            // Without a palette, or past its end, index 0 becomes black and any other index white.
            if (palette && index < paletteSize) {
                dst[0] = palette[index].rgbRed;
                dst[1] = palette[index].rgbGreen;
                dst[2] = palette[index].rgbBlue;
            } else {
                dst[0] = dst[1] = dst[2] = static_cast<BYTE>(index ? 255 : 0);
            }
        }
    }
    return true;
}

bool loadBmpFile(const char* path, Image& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::vector<BYTE> d((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // 54 bytes is the 14-byte file header plus the smallest 40-byte info header.
    if (d.size() < 54 || d[0] != 'B' || d[1] != 'M')
        return false;
    // Byte offset of the pixel rows from the start of the file.
    const uint32_t offset = le32(d, 10);
    BITMAPINFOHEADER h{};
    h.biSize = le32(d, 14);
    h.biWidth = static_cast<LONG>(le32(d, 18));
    h.biHeight = static_cast<LONG>(le32(d, 22));
    h.biBitCount = le16(d, 28);
    h.biCompression = le32(d, 30);
    h.biClrUsed = le32(d, 46);
    // Smaller info headers are rejected, and the pixels must start inside the file.
    if (h.biSize < 40 || offset >= d.size())
        return false;
    // The palette follows the file header and the info header, whatever that header's size.
    const size_t paletteAt = 14 + h.biSize;
    // A colour count of 0 means the full table for the depth. For example, 8 bits gives 256 and 4
    // bits gives 16.
    int colours = h.biBitCount <= 8 ? static_cast<int>(h.biClrUsed ? h.biClrUsed : (1u << h.biBitCount)) : 0;
    if (paletteAt + static_cast<size_t>(colours) * 4 > offset)
        colours = static_cast<int>((offset - paletteAt) / 4);
    const RGBQUAD* palette = colours > 0 ? reinterpret_cast<const RGBQUAD*>(&d[paletteAt]) : nullptr;
    return decodeDib(h, palette, colours, &d[offset], d.size() - offset, out);
}

// The registered picture of an icon resource nearest the size (the larger one on a tie), or null for
// a resource name or an id nothing was registered for.
const Image* iconResource(LPCSTR name, int size) {
    // Ids made with MAKEINTRESOURCEA fit in 16 bits; larger values are name pointers, which are
    // never registered.
    const auto id = reinterpret_cast<uintptr_t>(name);
    if (id > 0xFFFF)
        return nullptr;
    auto it = g_iconResources.find(static_cast<WORD>(id));
    if (it == g_iconResources.end())
        return nullptr;
    const Image* best = nullptr;
    int bestDistance = 0;
    for (const auto& [pictureSize, image] : it->second) {  // smallest size first
        const int distance = std::abs(pictureSize - size);
        // With <= and sizes visited smallest first, a tie goes to the larger picture. For example,
        // for 32 with 16 and 48 registered, both are 16 away and 48 is chosen.
        if (!best || distance <= bestDistance) {
            best = &image;
            bestDistance = distance;
        }
    }
    return best;
}

}  // namespace

namespace win32::detail {
// Drops every non-stock object and every image list; stock fonts, brushes, shared icons and the
// cursor are kept.
void resetGdi() {
    for (auto it = g_objects.begin(); it != g_objects.end();) {
        if (!it->second.stock)
            it = g_objects.erase(it);
        else
            ++it;
    }
    g_lists.clear();
}
}  // namespace win32::detail

// Each index is made once and cached, so repeated calls return the same handle. Indices that are
// neither font nor brush get null and are not cached.
HGDIOBJ GetStockObject(int index) {
    auto it = g_stock.find(index);
    if (it != g_stock.end())
        return it->second;
    Kind kind;
    if (index == DEFAULT_GUI_FONT || index == SYSTEM_FONT || (index >= 10 && index <= 17))
        kind = Kind::Font;
    else if (index >= WHITE_BRUSH && index <= NULL_BRUSH)
        kind = Kind::Brush;
    else
        return nullptr;
    // Stock objects carry no picture; only their kind is recorded.
    return g_stock[index] = add(kind, true);
}

// An unknown handle fails. A stock object reports success but is kept.
BOOL DeleteObject(HGDIOBJ h) {
    GdiObject* o = object(h);
    if (!o)
        return FALSE;
    if (!o->stock)
        g_objects.erase(h);
    return TRUE;
}

// Icons from LoadIconA are stock, so destroying one succeeds and leaves it usable.
BOOL DestroyIcon(HICON icon) {
    return DeleteObject(icon);
}

// Only bitmaps are described, always as 32 bits per pixel with width × 4 bytes per row, matching
// how pixels are stored.
int GetObjectA(HGDIOBJ h, int size, LPVOID out) {
    GdiObject* o = object(h);
    if (!o || o->kind != Kind::Bitmap || !out || size < static_cast<int>(sizeof(BITMAP)))
        return 0;
    BITMAP bm{};
    bm.bmWidth = o->image.width;
    bm.bmHeight = o->image.height;
    bm.bmWidthBytes = o->image.width * 4;
    bm.bmPlanes = 1;
    bm.bmBitsPixel = 32;
    std::memcpy(out, &bm, sizeof bm);
    return sizeof bm;
}

HICON LoadIconA(HINSTANCE, LPCSTR name) {
    // Looked up at the system icon size, so the shared icon gets the registered picture nearest
    // that size.
    if (const Image* image = iconResource(name, GetSystemMetrics(SM_CXICON))) {
        // Loaded icons are shared and never destroyed, as the system does.
        HGDIOBJ& shared = g_sharedIcons[static_cast<WORD>(reinterpret_cast<uintptr_t>(name))];
        // The map entry starts null, so the first load for an id makes the icon and later loads
        // reuse it.
        if (!object(shared))
            shared = add(Kind::Icon, true, *image);
        return shared;
    }
    if (!g_appIcon)
        g_appIcon = add(Kind::Icon, true);
    return g_appIcon;
}

// The name is ignored; every request gets the same arrow.
HCURSOR LoadCursorA(HINSTANCE, LPCSTR) {
    if (!g_arrow)
        g_arrow = add(Kind::Cursor, true);
    return g_arrow;
}

HANDLE LoadImageA(HINSTANCE, LPCSTR name, UINT type, int cx, int, UINT flags) {
    if (type == IMAGE_BITMAP) {
        Image image;
        // Only bitmaps from files load; a resource bitmap fails as not found.
        if (!(flags & LR_LOADFROMFILE) || !name || !loadBmpFile(name, image)) {
            SetLastError(ERROR_FILE_NOT_FOUND);
            return nullptr;
        }
        return add(Kind::Bitmap, false, std::move(image));
    }
    // Icon pictures are those the program registered for the resource id (setIconResource); without
    // a size the system's icon size is meant.
    if (type == IMAGE_ICON) {
        const Image* image = iconResource(name, cx > 0 ? cx : GetSystemMetrics(SM_CXICON));
        // Each call makes a new, non-stock icon that DestroyIcon removes. Without a registered
        // picture it is empty, and iconPixels refuses it.
        return add(Kind::Icon, false, image ? *image : Image{});
    }
    if (type == IMAGE_CURSOR)
        return LoadCursorA(nullptr, name);
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
}

HBITMAP CreateDIBitmap(HDC, const BITMAPINFOHEADER* header, DWORD init, const void* bits,
                       const BITMAPINFO* info, UINT) {
    if (!header) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    Image image;
    if (init & CBM_INIT) {
        // The header inside info, when given, describes the bits; otherwise the separate header
        // does.
        const BITMAPINFOHEADER& h = info ? info->bmiHeader : *header;
        const int bpp = h.biBitCount;
        // As in loadBmpFile, a colour count of 0 means 2 to the power of the depth.
        const int colours = bpp <= 8 ? static_cast<int>(h.biClrUsed ? h.biClrUsed : (1u << bpp)) : 0;
        const size_t stride = ((static_cast<size_t>(std::max<LONG>(h.biWidth, 0)) * bpp + 31) / 32) * 4;
        // The expected byte count comes from the header's width, depth and height.
        const size_t size = stride * static_cast<size_t>(h.biHeight < 0 ? -h.biHeight : h.biHeight);
        if (!decodeDib(h, info ? info->bmiColors : nullptr, colours, static_cast<const BYTE*>(bits), size,
                       image)) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return nullptr;
        }
    } else {
        // Without CBM_INIT the bitmap has the header's size, and every byte is zero, including
        // alpha.
        image.width = header->biWidth;
        image.height = header->biHeight < 0 ? -header->biHeight : header->biHeight;
        image.rgba.assign(static_cast<size_t>(image.width) * image.height * 4, 0);
    }
    return add(Kind::Bitmap, false, std::move(image));
}

HBITMAP CreateBitmap(int width, int height, UINT, UINT bitsPerPixel, const void* bits) {
    if (width <= 0 || height <= 0)
        return nullptr;
    Image image;
    image.width = width;
    image.height = height;
    image.rgba.assign(static_cast<size_t>(width) * height * 4, 0);
    // Only 32-bit source data is read; any other depth, or null bits, leaves the bitmap all zero.
    if (bits && bitsPerPixel == 32) {
        // 32-bit rows top first, B G R X.
        const BYTE* p = static_cast<const BYTE*>(bits);
        for (size_t i = 0; i < image.rgba.size(); i += 4) {
            image.rgba[i] = p[i + 2];
            image.rgba[i + 1] = p[i + 1];
            image.rgba[i + 2] = p[i];
            // The source's fourth byte is ignored and the pixel made opaque.
            image.rgba[i + 3] = 255;
        }
    }
    return add(Kind::Bitmap, false, std::move(image));
}

// ---- Image lists -------------------------------------------------------------------------------------

HIMAGELIST ImageList_Create(int cx, int cy, UINT flags, int, int) {
    if (cx <= 0 || cy <= 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    HIMAGELIST h = newHandle<HIMAGELIST>();
    // The list starts empty; the growth arguments are ignored.
    g_lists[h] = ImageListData{cx, cy, flags, {}};
    return h;
}

BOOL ImageList_Destroy(HIMAGELIST list) {
    // erase returns how many entries went, so an unknown or already destroyed list gives FALSE.
    return g_lists.erase(list) ? TRUE : FALSE;
}

int ImageList_Add(HIMAGELIST list, HBITMAP bitmap, HBITMAP mask) {
    auto it = g_lists.find(list);
    GdiObject* src = object(bitmap);
    // A zero-width bitmap is refused, so count below is at least 1 for a real image.
    if (it == g_lists.end() || !src || src->kind != Kind::Bitmap || src->image.width <= 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return -1;
    }
    ImageListData& l = it->second;
    // A mask applies only when the list was made with ILC_MASK and a mask was passed.
    const GdiObject* m = ((l.flags & ILC_MASK) && mask) ? object(mask) : nullptr;
    const Image& img = src->image;
    // A strip is cut from the left into images of the list's width; a narrower bitmap is one image.
    const int count = std::max(1, img.width / l.cx);
    // Index of the first added image, which is the return value.
    const int first = static_cast<int>(l.images.size());
    for (int k = 0; k < count; ++k) {
        Image cell;
        cell.width = l.cx;
        cell.height = l.cy;
        // Cells start fully transparent, so any part the bitmap does not reach stays see-through.
        cell.rgba.assign(static_cast<size_t>(l.cx) * l.cy * 4, 0);
        for (int y = 0; y < l.cy && y < img.height; ++y) {
            for (int x = 0; x < l.cx && k * l.cx + x < img.width; ++x) {
                const size_t s = (static_cast<size_t>(y) * img.width + k * l.cx + x) * 4;
                BYTE* d = &cell.rgba[(static_cast<size_t>(y) * l.cx + x) * 4];
                // Only red, green and blue are copied; the cell pixel is then made opaque.
                std::memcpy(d, &img.rgba[s], 3);
                d[3] = 255;
                // White in the mask hides the pixel.
                if (m && m->kind == Kind::Bitmap && y < m->image.height && k * l.cx + x < m->image.width) {
                    const size_t ms = (static_cast<size_t>(y) * m->image.width + k * l.cx + x) * 4;
                    // The mask's red channel decides. For example, 200 hides the pixel, while 100
                    // leaves it shown.
                    if (m->image.rgba[ms] > 127)
                        d[3] = 0;
                }
            }
        }
        l.images.push_back(std::move(cell));
    }
    return first;
}

// An unknown list counts as empty.
int ImageList_GetImageCount(HIMAGELIST list) {
    auto it = g_lists.find(list);
    return it == g_lists.end() ? 0 : static_cast<int>(it->second.images.size());
}

BOOL ImageList_GetIconSize(HIMAGELIST list, int* cx, int* cy) {
    auto it = g_lists.find(list);
    if (it == g_lists.end())
        return FALSE;
    if (cx)
        *cx = it->second.cx;
    if (cy)
        *cy = it->second.cy;
    return TRUE;
}

void InitCommonControls() {
    // Here it registers the built-in window classes.
    registerBuiltInClasses();
}

namespace win32 {

// Hands out a copy of the pixels, top row first, as R G B A.
bool bitmapPixels(HBITMAP bitmap, int& width, int& height, std::vector<BYTE>& rgba) {
    GdiObject* o = object(bitmap);
    if (!o || o->kind != Kind::Bitmap)
        return false;
    width = o->image.width;
    height = o->image.height;
    rgba = o->image.rgba;
    return true;
}

bool iconPixels(HICON icon, int& width, int& height, std::vector<BYTE>& rgba) {
    GdiObject* o = object(icon);
    // An empty icon, such as one from LoadImageA with no registered picture, has no pixels to
    // give.
    if (!o || o->kind != Kind::Icon || o->image.width <= 0)
        return false;
    width = o->image.width;
    height = o->image.height;
    rgba = o->image.rgba;
    return true;
}

void setIconResource(WORD id, int size, std::vector<BYTE> rgba) {
    // The pixels must be exactly size × size × 4 bytes; anything else is ignored. The same id and
    // size replace an earlier picture.
    if (size <= 0 || rgba.size() != static_cast<size_t>(size) * size * 4)
        return;
    g_iconResources[id][size] = Image{size, size, std::move(rgba)};
    // An icon LoadIconA already handed out shows the new pictures.
    auto shared = g_sharedIcons.find(id);
    if (shared != g_sharedIcons.end())
        if (GdiObject* o = object(shared->second))
            o->image = *iconResource(MAKEINTRESOURCEA(id), GetSystemMetrics(SM_CXICON));
}

bool imageListPixels(HIMAGELIST list, int index, int& width, int& height, std::vector<BYTE>& rgba) {
    auto it = g_lists.find(list);
    // Indices run from 0 to the image count minus 1; anything else, or an unknown list, fails.
    if (it == g_lists.end() || index < 0 || static_cast<size_t>(index) >= it->second.images.size())
        return false;
    const Image& img = it->second.images[static_cast<size_t>(index)];
    width = img.width;
    height = img.height;
    rgba = img.rgba;
    return true;
}

}  // namespace win32
