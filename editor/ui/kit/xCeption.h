// The kit's error: a fixed message and the system error code of the failed call.
#pragma once

#include "platform/win32/win32.h"

#include <stdexcept>
#include <string>

namespace SmartWin {

class xCeption : public std::runtime_error {
public:
    // The code defaults to the system's last error at the moment of the failure.
    explicit xCeption(const std::string& message) : xCeption(message, GetLastError()) {}
    xCeption(const std::string& message, DWORD errorCode)
        : std::runtime_error(message), errorCode_(errorCode) {}
    DWORD getErrorCode() const { return errorCode_; }

private:
    DWORD errorCode_;
};

}  // namespace SmartWin
