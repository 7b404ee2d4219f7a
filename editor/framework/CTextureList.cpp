/*
 * Owns its images as raw pointers, loading each path at most once, and deletes them on removal or
 * clear. loadCount counts loads minus removals. find tries the path cache first, then walks the
 * list from the start.
 */
#include "editor/framework/CTextureList.h"

#include "editor/framework/CBitmap.h"
#include "editor/framework/TVFImage.h"

CBitmap* CTextureList::find(const std::string& path) const {
    auto hit = found.find(path);
    // A cached hit counts only while its image still reports the same path.
    if (hit != found.end() && hit->second->getPath() == path)
        return hit->second;
    for (CBitmap* image : images)
        if (image && image->getPath() == path) {
            found[path] = image;
            return image;
        }
    return nullptr;
}

template <class Image>
void CTextureList::loadOnce(const std::string& path) {
    if (find(path))
        return;
    images.push_back(new Image(path));
    ++loadCount;
}

void CTextureList::loadTVFImage(const std::string& path) {
    loadOnce<TVFImage>(path);
}

void CTextureList::loadBitmap(const std::string& path) {
    loadOnce<CBitmap>(path);
}

CBitmap* CTextureList::at(std::size_t index) const {
    return index < images.size() ? images[index] : nullptr;
}

void CTextureList::remove(CBitmap* image) {
    for (std::size_t i = images.size(); i-- > 0;)
        if (images[i] == image) {
            removeAt(i);
            return;
        }
}

void CTextureList::removeAt(std::size_t index) {
    if (index >= images.size())
        return;
    CBitmap* image = images[index];
    images.erase(images.begin() + static_cast<std::ptrdiff_t>(index));
    // The whole cache is emptied, since any entry could point at the deleted image.
    found.clear();
    delete image;
    --loadCount;
}

void CTextureList::clear() {
    loadCount = 0;
    found.clear();
    while (!images.empty()) {
        CBitmap* image = images.back();
        images.pop_back();
        delete image;
    }
}
