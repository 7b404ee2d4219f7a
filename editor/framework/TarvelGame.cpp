#include "editor/framework/TarvelGame.h"

#include "editor/framework/CEngineState.h"
#include "editor/framework/CWorld.h"
#include "editor/framework/DataPath.h"
#include "editor/framework/ErrorReports.h"
#include "editor/framework/GLContext.h"
#include "editor/framework/OwnFiles.h"
#include "editor/framework/PlayerFolders.h"

#include <GL/gl.h>

#include <algorithm>
#include <cerrno>
#include <sys/stat.h>

float smoothTimeStep(float previous, std::uint32_t elapsedMs) {
    const float target = static_cast<float>(elapsedMs) / 1000.0f * 16.0f;
    const float step = previous + (target - previous) * 0.2f;
    return step > 1.0f ? 1.0f : step;
}

std::vector<std::uint8_t> screenshotFile(const std::vector<std::uint8_t>& pixels) {
    const int w = TarvelGame::kShotWidth, h = TarvelGame::kShotHeight;
    // Everything not set is 0: no identifier, no colour map, origin (0, 0), bottom-left origin
    // without alpha bits.
    std::vector<std::uint8_t> file(18 + pixels.size(), 0);
    file[2] = 2;  // uncompressed true colour
    file[12] = static_cast<std::uint8_t>(w & 0xff);
    file[13] = static_cast<std::uint8_t>(w >> 8);
    file[14] = static_cast<std::uint8_t>(h & 0xff);
    file[15] = static_cast<std::uint8_t>(h >> 8);
    file[16] = 24;
    std::copy(pixels.begin(), pixels.end(), file.begin() + 18);
    return file;
}

std::string nextScreenshotName(const std::string& folder) {
    const std::string prefix = folder.empty() ? std::string() : folder + "/";
    for (int n = 0; n < 999; ++n) {
        const std::string name = prefix + "shot" + std::to_string(n) + ".tga";
        // Anything at the name (a link that leads nowhere, a FIFO, a folder) takes it: nothing is
        // opened to find out.
        struct stat info;
        if (lstat(name.c_str(), &info) != 0 && errno == ENOENT)
            return name;
    }
    return prefix + "shot999.tga";
}

TarvelGame::TarvelGame() : lastTime(timeGetTime()) {}

void TarvelGame::init() {
    world->loadFont(dataPath("font3.txt"));  // font 0, which the block labels use
}

void TarvelGame::frame() {
    const DWORD now = timeGetTime();
    const DWORD elapsed = now - lastTime;  // unsigned: right across the counter's wrap-around
    state->timeStep = smoothTimeStep(state->timeStep, elapsed);
    lastTime = timeGetTime();

    render();

    if (CEngineState::isKeyDown(VK_F6)) {
        while (CEngineState::isKeyDown(VK_F6)) {
        }
        saveScreenshot();
    }

    while (timeGetTime() - lastTime <= 3)
        Sleep(1);
    Sleep(1);
}

void TarvelGame::saveScreenshot() {
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(kShotWidth) * kShotHeight * 3, 0);
    if (glContextCurrent()) {
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, kShotWidth, kShotHeight, GL_BGR, GL_UNSIGNED_BYTE, pixels.data());
    }
    // Beside the player's own levels: the editor's working folder is its data folder, which an
    // install keeps read-only, and no shot goes there.
    std::string problem;
    const std::string folder = PlayerFolders::levelFolder(&problem);
    const std::vector<std::uint8_t> file = screenshotFile(pixels);
    // Written whole under a temporary name, then renamed: whatever lies at the name is replaced,
    // never written through. A shot that cannot be written is said, with the system's reason.
    if (!folder.empty()) {
        const std::string name = nextScreenshotName(folder);
        if (OwnFiles::write(name, std::string(file.begin(), file.end()), problem))
            return;
        problem = "\"" + name + "\" " + problem;
    }
    ErrorReports::report("The screenshot was not saved: " + problem + ".");
}
