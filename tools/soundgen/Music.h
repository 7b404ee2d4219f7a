#pragma once

#include <string>
#include <vector>

// The game's music: looping stereo pieces built from a chord progression (pad, bass, plucked
// arpeggio and soft percussion), so every screen and level shares one sound.
struct MusicPiece {
    std::string name;            // path under the sound folder, e.g. "music/DomesOfDusk.ogg"
    std::vector<float> samples;  // interleaved stereo, 44.1 kHz
};

std::vector<MusicPiece> makeMusic();
