// The sprite-definition reader on arbitrary text: it is bounded by the text it is given.
#include "editor/framework/CSprite.h"

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    std::vector<SpriteDefinitionAnim> anims;
    if (!readSpriteDefinition(in, anims))
        return 0;
    for (const SpriteDefinitionAnim& anim : anims)
        if (anim.rectangles.size() != static_cast<std::size_t>(anim.count) * 4 ||
            anim.offsets.size() != static_cast<std::size_t>(anim.count) * 2)
            __builtin_trap();
    return 0;
}
