// The menu layout and camera path files (streams of "#Key values" words).
#include "MemoryFile.h"

#include "game/hud/LayoutConfig.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string& path = MemoryFile::shared().fill(data, size);
    LayoutConfig layout;
    layout.readMenuConfig(path);
    layout.readCameraConfig(path);
    layout.PlayButton.contains(400, 300);
    return 0;
}
