// The generator's table of media families. Each family lives in its own source file and adds
// itself with a file-scope GeneratorRegistration, so a new family needs no edit elsewhere:
//
//   static void makeIcons(const editorgen::Output& out) { ... out.png("images/x.png", canvas); }
//   static editorgen::GeneratorRegistration reg("block icons", &makeIcons);
#pragma once

#include "tools/editorgen/Canvas.h"

#include <string>
#include <vector>

namespace editorgen {

// Where the media go: the folder of the editor executable. Paths are relative to it and keep "/".
class Output {
public:
    explicit Output(std::string root) : m_root(std::move(root)) {}
    std::string path(const std::string& relative) const { return m_root + "/" + relative; }
    // Each write records a failure; the generator exits non-zero when any write failed.
    void png(const std::string& relative, const Canvas& canvas) const;
    void bmp24(const std::string& relative, const Canvas& canvas, Rgba matte = rgb(0, 0, 0)) const;
    void text(const std::string& relative, const std::string& contents) const;
    void fail(const std::string& why) const;
    bool failed() const { return m_failed; }

private:
    std::string m_root;
    mutable bool m_failed = false;
};

using GeneratorFn = void (*)(const Output&);

struct Generator {
    const char* name;
    GeneratorFn run;
};

std::vector<Generator>& generators();

struct GeneratorRegistration {
    GeneratorRegistration(const char* name, GeneratorFn run) { generators().push_back({name, run}); }
};

}  // namespace editorgen
