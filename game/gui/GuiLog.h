#pragma once

#include "game/core/LogFile.h"

#include <CEGUI/Logger.h>

#include <string>

// CEGUI's log, kept in the player's log file through LogFile: CEGUI's own logger opens its file as
// it finds it (through a link, or waiting on a FIFO). Made before CEGUI starts, which then leaves
// it in charge. Each event at or above the logging level is one line after the date and time and
// the event's kind, as CEGUI writes its own; the file CEGUI names is not taken.
class GuiLog : public CEGUI::Logger {
public:
    explicit GuiLog(const std::string& path) : log(path) {}

    void logEvent(const CEGUI::String& message, CEGUI::LoggingLevel level = CEGUI::Standard) override;
    void setLogFilename(const CEGUI::String&, bool) override {}

private:
    LogFile log;
};
