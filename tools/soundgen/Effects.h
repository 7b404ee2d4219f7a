#pragma once

#include "Synth.h"

#include <string>
#include <vector>

// The game's sound effects: one entry per file under the sound folder, as the game names them.
struct Effect {
    std::string name;  // path under the sound folder, e.g. "Tiles/tile_save_save.wav"
    synth::Wave wave;  // mono, 44.1 kHz
};

std::vector<Effect> makeEffects();
