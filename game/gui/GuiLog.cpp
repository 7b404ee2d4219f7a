/*
 * Writes each CEGUI event that passes the logging level to the LogFile as a date-and-time stamp, a
 * kind tag and the message.
 */
#include "game/gui/GuiLog.h"

#include <ctime>

void GuiLog::logEvent(const CEGUI::String& message, CEGUI::LoggingLevel level) {
    // Higher levels are more detailed, so an event above the set level is dropped.
    if (level > getLoggingLevel())
        return;
    const char* kind = level == CEGUI::Errors        ? "(Error)\t"
                       : level == CEGUI::Warnings    ? "(Warn)\t"
                       : level == CEGUI::Standard    ? "(Std) \t"
                       : level == CEGUI::Informative ? "(Info) \t"
                                                     : "(Insan)\t";
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    char stamp[32] = "";
    if (localtime_r(&now, &local))
        std::strftime(stamp, sizeof stamp, "%d/%m/%Y %H:%M:%S ", &local);
    log.write(stamp + std::string(kind) + message.c_str());
}
