/*
 * Collects report texts in one process-wide list; take hands over everything pending and empties
 * it.
 */
#include "editor/framework/ErrorReports.h"

namespace ErrorReports {
namespace {
std::vector<std::string>& pending() {
    static std::vector<std::string> reports;
    return reports;
}
}  // namespace

void report(const std::string& text) {
    pending().push_back(text);
}

std::vector<std::string> take() {
    std::vector<std::string> reports;
    reports.swap(pending());
    return reports;
}

}  // namespace ErrorReports
