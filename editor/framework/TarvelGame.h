// The frame driver of the level view: smooths the time step, renders a frame, writes a
// screenshot on F6 and paces the frames (at least 4 ms each).
#pragma once

#include "editor/framework/COpenGL.h"

#include <cstdint>
#include <string>
#include <vector>

// The next time step: an exponential smoothing toward the elapsed milliseconds counted in
// sixteenths of a second, capped at 1.
float smoothTimeStep(float previous, std::uint32_t elapsedMs);

// A screenshot file: the 18-byte header of an uncompressed true-colour image of 800 x 600,
// bottom row first, then the blue-green-red pixels.
std::vector<std::uint8_t> screenshotFile(const std::vector<std::uint8_t>& bgrPixels);
// The first "shot<N>.tga" in the folder at which nothing lies (no file, link, FIFO or folder) for N
// from 0 to 998, else "shot999.tga".
std::string nextScreenshotName(const std::string& folder);

class TarvelGame : public COpenGL {
public:
    static constexpr int kShotWidth = 800;
    static constexpr int kShotHeight = 600;

    TarvelGame();
    ~TarvelGame() override = default;

    using COpenGL::init;
    // Loads the editor's font (font 0 of the world), after COpenGL::init. The level view adds
    // the editing entity.
    void init();
    void frame() override;
    void saveScreenshot();

    DWORD lastTime;
};
