#pragma once
// The debug log: plain lines for developers. It writes to standard error by default; a test can
// capture the lines instead. One Log is owned by the app and handed to whatever needs it.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class Log {
public:
    enum class Level { info, warning, error };
    using Sink = std::function<void(Level, std::string_view)>;

    Log();
    explicit Log(Sink sink);

    void info(std::string_view line);
    void warning(std::string_view line);
    void error(std::string_view line);
    void write(Level level, std::string_view line);

    // Keeps every line in memory as well (tests read them back with lines()).
    void setCapture(bool on) { capture_ = on; }
    // Also echo lines to standard error (default on; the headless runner keeps it on).
    void setEcho(bool on) { echo_ = on; }
    const std::vector<std::string>& lines() const { return lines_; }
    bool contains(std::string_view fragment) const;
    void clear() { lines_.clear(); }

private:
    Sink sink_;
    bool capture_ = false;
    bool echo_ = true;
    std::vector<std::string> lines_;
};

}  // namespace eng
