// The editor's one error report: a message box with the caption "Blarg" and an OK button.
#pragma once

#include <string>

void showError(const std::string& text);
