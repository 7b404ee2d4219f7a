#pragma once

#include <string>

// One loaded sound: its name under the sound folder, its OpenAL buffer, the source last allocated for
// it (-1 when none) and its looping flag. Play calls hand out copies; callers keep them to move a
// playing looping sound later.
struct SoundEntry {
    SoundEntry(std::string soundName = std::string(), unsigned int soundBuffer = 0, bool looping = false)
        : name(std::move(soundName)), buffer(soundBuffer), source(-1), loop(looping) {}

    std::string name;
    unsigned int buffer;
    int source;
    bool loop;
};
