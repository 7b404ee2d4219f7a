// The editor's one error report: a message box with the caption "Blarg" and an OK button. Only the
// windows show it; what the framework could not load reaches them as ErrorReports.
#pragma once

#include <string>

void showError(const std::string& text);
// Shows each report the framework has made since the last call (ErrorReports), in turn.
void showReportedErrors();
