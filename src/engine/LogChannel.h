#pragma once
// One subsystem's door into the Log: every line written through it carries the subsystem's name.
// A small value: copy it freely; the Log it names must outlive it.
#include <string>
#include <string_view>

#include "engine/Log.h"

namespace eng {

class LogChannel {
public:
    LogChannel(Log& log, std::string subsystem) : log_(&log), subsystem_(std::move(subsystem)) {}

    void info(std::string_view line) const;
    void warning(std::string_view line) const;
    void error(std::string_view line) const;
    void write(Log::Level level, std::string_view line) const;

    const std::string& subsystem() const { return subsystem_; }
    Log& log() const { return *log_; }

private:
    Log* log_;
    std::string subsystem_;
};

}  // namespace eng
