/*
 * Keeps the table of generators, Output's file writers and the entry point. main runs every
 * generator in the table against one Output rooted at the given folder. Each writer sets Output's
 * mutable failure flag, so main can still finish every generator before exiting 1.
 */
#include "tools/editorgen/Generators.h"

#include <FreeImage.h>

#include <filesystem>
#include <fstream>
#include <iostream>

namespace editorgen {

std::vector<Generator>& generators() {
    // A function-local static is constructed on first use, so registrations made by other files'
    // static initialisers always find the table ready.
    static std::vector<Generator> table;
    return table;
}

void Output::png(const std::string& relative, const Canvas& canvas) const {
    if (!canvas.savePng(path(relative)))
        m_failed = true;
}

void Output::bmp24(const std::string& relative, const Canvas& canvas, Rgba matte) const {
    if (!canvas.saveBmp24(path(relative), matte))
        m_failed = true;
}

void Output::text(const std::string& relative, const std::string& contents) const {
    const std::string full = path(relative);
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(full).parent_path(), ec);
    // Written whole under a temporary name, so a reader never sees half a file.
    const std::string temp = full + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << contents;
        // A failed open or write leaves the stream failed, and the rename is then skipped.
        if (!out.flush()) {
            fail("cannot write " + full);
            return;
        }
    }
    std::filesystem::rename(temp, full, ec);
    if (ec)
        fail("cannot write " + full + ": " + ec.message());
}

void Output::fail(const std::string& why) const {
    std::cerr << "editorgen: " << why << "\n";
    m_failed = true;
}

}  // namespace editorgen

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: editorgen OUTPUT_FOLDER\n";
        return 2;
    }
    // FreeImage must be initialised before any generator saves an image.
    FreeImage_Initialise(FALSE);
    editorgen::Output out(argv[1]);
    for (const editorgen::Generator& g : editorgen::generators()) {
        std::cout << "editorgen: " << g.name << "\n";
        g.run(out);
    }
    FreeImage_DeInitialise();
    // The exit codes are 2 for bad usage, 1 if any write failed, and 0 otherwise.
    return out.failed() ? 1 : 0;
}
