#pragma once

#include <string>
#include <vector>

// Writers of the two sound formats the game loads: 16-bit PCM WAV (through ALUT) and Ogg Vorbis
// (through libvorbisfile). Samples are floats in [-1, 1]; stereo samples are interleaved L, R.
namespace audiofiles {

// Both create the parent folders and write the file whole (temporary name, then rename).
// They throw std::runtime_error naming the file when it cannot be written.
void writeWav(const std::string& path, const std::vector<float>& samples, int channels, int rate);
void writeOgg(const std::string& path, const std::vector<float>& samples, int channels, int rate,
              float quality = 0.4f);

}  // namespace audiofiles
