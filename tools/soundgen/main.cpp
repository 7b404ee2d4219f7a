// soundgen <sound folder>: synthesizes every sound effect (WAV, or Ogg Vorbis where the game names an
// .ogg) and every music piece (Ogg Vorbis) of the game into the folder.
#include "AudioFiles.h"
#include "Effects.h"
#include "Music.h"

#include <iostream>
#include <stdexcept>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: soundgen <sound folder>" << std::endl;
        return 2;
    }
    const std::string folder = std::string(argv[1]) + "/";
    try {
        for (const Effect& effect : makeEffects()) {
            const std::string path = folder + effect.name;
            if (effect.name.size() > 4 && effect.name.compare(effect.name.size() - 4, 4, ".ogg") == 0)
                audiofiles::writeOgg(path, effect.wave, 1, synth::Rate);
            else
                audiofiles::writeWav(path, effect.wave, 1, synth::Rate);
        }
        for (const MusicPiece& piece : makeMusic())
            audiofiles::writeOgg(folder + piece.name, piece.samples, 2, synth::Rate);
    } catch (const std::exception& e) {
        std::cerr << "soundgen: " << e.what() << std::endl;
        return 1;
    }
    return 0;
}
