#include "engine/Log.h"

#include <cstdio>

namespace eng {

Log::Log() = default;
Log::Log(Sink sink) : sink_(std::move(sink)) {}

void Log::info(std::string_view line) { write(Level::info, line); }
void Log::warning(std::string_view line) { write(Level::warning, line); }
void Log::error(std::string_view line) { write(Level::error, line); }

void Log::write(Level level, std::string_view line) {
    if (sink_) sink_(level, line);
    if (echo_) {
        const char* prefix = level == Level::error ? "error: " : level == Level::warning ? "warning: " : "";
        std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(line.size()), line.data());
    }
    if (capture_) lines_.emplace_back(line);
}

bool Log::contains(std::string_view fragment) const {
    for (const auto& l : lines_)
        if (l.find(fragment) != std::string::npos) return true;
    return false;
}

}  // namespace eng
