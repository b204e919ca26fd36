/*
 * Sends each line to as many as four places: the sink, standard error, the log file and the
 * in-memory capture. The shorter calls all end in the three-argument write, which LogChannel calls
 * directly. The stamped text is built at most once per line and shared by the echo and the file.
 */
#include "engine/Log.h"

#include <cstdio>
#include <ctime>

#include "engine/LogChannel.h"
#include "engine/LogFile.h"

namespace eng {

// Defined here because the header only declares LogFile, and unique_ptr needs the complete type to
// destroy it.
Log::Log() = default;
Log::Log(Sink sink) : sink_(std::move(sink)) {}
Log::~Log() = default;
// A LogChannel keeps the address of its Log, so channels made before a move still point at the old
// object.
Log::Log(Log&&) noexcept = default;
Log& Log::operator=(Log&&) noexcept = default;

LogChannel Log::channel(std::string subsystem) { return LogChannel(*this, std::move(subsystem)); }

void Log::info(std::string_view line) { write(Level::info, line); }
void Log::warning(std::string_view line) { write(Level::warning, line); }
void Log::error(std::string_view line) { write(Level::error, line); }
void Log::write(Level level, std::string_view line) { write(level, kGeneral, line); }

void Log::setFile(std::unique_ptr<LogFile> file) {
    file_ = std::move(file);
}

const char* Log::levelName(Level level) {
    switch (level) {
    case Level::warning: return "warning";
    case Level::error: return "error";
    case Level::info: break;
    }
    return "info";
}

std::string Log::formatLine(std::chrono::system_clock::time_point when, Level level, std::string_view subsystem,
                            std::string_view line) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(when);
    const auto millis =
        std::chrono::duration_cast<std::chrono::milliseconds>(when.time_since_epoch()).count() % 1000;
    std::tm local{};
    localtime_r(&seconds, &local);
    char stamp[40];
    // n is 19 for a four-digit year and limits how much of stamp is printed below.
    const std::size_t n = std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &local);
    char head[80];
    std::snprintf(head, sizeof head, "%.*s.%03d %-5s ", static_cast<int>(n), stamp, static_cast<int>(millis),
                  levelName(level));
    std::string out = head;
    out.append(subsystem).append(": ");
    // Many texts already begin with their subsystem's name ("ads: ..."); it is not said twice.
    if (line.size() > subsystem.size() + 2 && line.substr(0, subsystem.size()) == subsystem &&
        line.substr(subsystem.size(), 2) == ": ")
        line.remove_prefix(subsystem.size() + 2);
    // Under "ads", the line "ads: ready" arrives here as "ready"; a bare "ads: " has no text after
    // the prefix and stays whole.
    out.append(line);
    return out;
}

void Log::write(Level level, std::string_view subsystem, std::string_view line) {
    if (sink_) sink_(level, line);
    // Relies on the enum order info, warning, error. The level filter affects the echo only; sink,
    // file and capture get every level.
    const bool echo = echo_ && level >= echoLevel_;
    std::string stamped;
    if (file_ || (echo && echoFormat_ == EchoFormat::stamped))
        stamped = formatLine(std::chrono::system_clock::now(), level, subsystem, line);
    if (echo) {
        if (echoFormat_ == EchoFormat::stamped) {
            std::fprintf(stderr, "%s\n", stamped.c_str());
        } else {
            const char* prefix = level == Level::error ? "error: " : level == Level::warning ? "warning: " : "";
            // The length is passed along because a string_view need not end in a null character.
            std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(line.size()), line.data());
        }
    }
    if (file_) file_->writeLine(stamped);
    if (capture_) lines_.emplace_back(line);
}

bool Log::contains(std::string_view fragment) const {
    for (const auto& l : lines_)
        if (l.find(fragment) != std::string::npos) return true;
    return false;
}

}  // namespace eng
