// The recent-levels list reader on arbitrary bytes: at most eight paths, none empty, none twice.
#include "editor/ui/RecentLevels.h"

#include "MemoryFile.h"

#include <algorithm>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const RecentLevels recent(MemoryFile::shared().fill(data, size));
    const std::vector<std::string>& paths = recent.paths();
    if (paths.size() > RecentLevels::kKept)
        __builtin_trap();
    for (std::size_t i = 0; i < paths.size(); ++i)
        if (paths[i].empty() || std::find(paths.begin(), paths.begin() + static_cast<long>(i), paths[i]) !=
                                    paths.begin() + static_cast<long>(i))
            __builtin_trap();
    return 0;
}
