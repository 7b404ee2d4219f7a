// Every image of the editor, each loaded once by its exact path (no normalisation, letter case
// counts). A failed image stays listed: a decoded image under its path, so it is not retried; a
// raw image with an empty path, so every request tries again.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

class CBitmap;

class CTextureList {
public:
    CTextureList() = default;
    ~CTextureList() { clear(); }
    CTextureList(const CTextureList&) = delete;
    CTextureList& operator=(const CTextureList&) = delete;

    CBitmap* find(const std::string& path) const;  // first match from the start
    void loadTVFImage(const std::string& path);
    void loadBitmap(const std::string& path);
    CBitmap* at(std::size_t index) const;
    std::size_t size() const { return images.size(); }
    void remove(CBitmap* image);
    void removeAt(std::size_t index);
    void clear();
    std::uint32_t getLoadCount() const { return loadCount; }

private:
    template <class Image>
    void loadOnce(const std::string& path);

    std::vector<CBitmap*> images;
    std::uint32_t loadCount = 0;
    // Paths already found, so the thousands of sprites of a level find their image without a
    // walk over the list; emptied whenever an image leaves the list.
    mutable std::unordered_map<std::string, CBitmap*> found;
};
