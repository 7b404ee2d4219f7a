// icongen THEME_ROOT: writes the desktop icons into an icon-theme tree:
//   hicolor/NxN/apps/korvanth.png, hicolor/NxN/apps/korvanth-editor.png and
//   hicolor/NxN/mimetypes/application-x-korvanth-level.png for each size N.
#include "editor/ui/EditorIcons.h"
#include "tools/icongen/GameIcon.h"

#include <filesystem>
#include <iostream>
#include <string>

namespace {

// One of the editor's own icon pictures as an image.
Image editorIcon(int group, int size) {
    // The bytes are read as rows of four-byte RGBA pixels, top row first, with size pixels to a
    // row.
    const std::vector<std::uint8_t> rgba = iconPixels(group, size);
    Image image(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // For size 16, pixel (2, 1) starts at byte (1 * 16 + 2) * 4 = 72; y is widened to
            // size_t before the multiply.
            const std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * size + x) * 4];
            // Each channel byte from 0 to 255 is scaled to the range 0 to 1.
            image.at(x, y) = {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
        }
    return image;
}

}  // namespace

int main(int argc, char** argv) {
    // Only the theme root is taken; a wrong count prints usage and returns 2, kept apart from the
    // 1 of a failed write.
    if (argc != 2) {
        std::cerr << "usage: icongen THEME_ROOT\n";
        return 2;
    }
    // A failure ends the run with 1; icons already written for smaller sizes stay.
    try {
        for (int size : {16, 32, 48, 64, 128, 256}) {
            const std::string n = std::to_string(size);
            // Size 48, for example, writes under THEME_ROOT/hicolor/48x48.
            const std::filesystem::path folder = std::filesystem::path(argv[1]) / "hicolor" / (n + "x" + n);
            // Both folders must exist before the PNGs are saved into them; folders that already
            // exist are left as they are.
            std::filesystem::create_directories(folder / "apps");
            std::filesystem::create_directories(folder / "mimetypes");
            gameIcon(size).savePng((folder / "apps/korvanth.png").string());
            editorIcon(kEditorIconGroup, size).savePng((folder / "apps/korvanth-editor.png").string());
            editorIcon(kLevelFileIconGroup, size)
                .savePng((folder / "mimetypes/application-x-korvanth-level.png").string());
        }
    } catch (const std::string& error) {
        std::cerr << "icongen: " << error << "\n";
        return 1;
    } catch (const std::exception& error) {
        std::cerr << "icongen: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
