// What the framework's loaders could not do (an image, a raw image, a font file or a model that
// did not load; what a model's save came to), kept for whoever drives the framework: nothing below
// the editor's windows shows a message box. The windows take the reports and show them
// (editor/ui/showError.h). All on the GUI thread.
#pragma once

#include <string>
#include <vector>

namespace ErrorReports {

void report(const std::string& text);
// Every report since the last take, oldest first; none are kept after.
std::vector<std::string> take();

}  // namespace ErrorReports
