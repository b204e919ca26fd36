#pragma once
// The debug log: lines for developers, each written under the name of the subsystem that wrote it
// (a LogChannel). Where the lines go is the owner's choice: standard error (plain, or stamped and
// filtered by level), a log file (always stamped), and an in-memory capture of the plain text that
// tests read back. One Log is owned by the app and handed to whatever needs it.
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class LogChannel;
class LogFile;

class Log {
public:
    enum class Level { info, warning, error };
    using Sink = std::function<void(Level, std::string_view)>;
    // How echoed lines look on standard error: `plain` is the bare text with "warning: " or
    // "error: " in front; `stamped` is the file's form (see formatLine).
    enum class EchoFormat { plain, stamped };
    // The subsystem of lines written to the Log itself rather than through a channel.
    static constexpr std::string_view kGeneral = "general";

    Log();
    explicit Log(Sink sink);
    ~Log();
    Log(Log&&) noexcept;
    Log& operator=(Log&&) noexcept;

    // A channel writing into this log under `subsystem`.
    LogChannel channel(std::string subsystem);

    void info(std::string_view line);
    void warning(std::string_view line);
    void error(std::string_view line);
    void write(Level level, std::string_view line);
    void write(Level level, std::string_view subsystem, std::string_view line);

    // Keeps every line's plain text in memory as well (tests read them back with lines()).
    void setCapture(bool on) { capture_ = on; }
    // Also echo lines to standard error (default on; the headless runner keeps it on).
    void setEcho(bool on) { echo_ = on; }
    // Only lines of this level or above are echoed (default: every line).
    void setEchoLevel(Level least) { echoLevel_ = least; }
    void setEchoFormat(EchoFormat format) { echoFormat_ = format; }
    // Every line also goes to this file, stamped; null stops that.
    void setFile(std::unique_ptr<LogFile> file);
    const std::vector<std::string>& lines() const { return lines_; }
    bool contains(std::string_view fragment) const;
    void clear() { lines_.clear(); }

    // "2026-12-24 21:47:01.123 info  sound: bgmusic": local time to the millisecond, the level
    // padded to five letters, the subsystem, the text (less a leading "SUBSYSTEM: " of its own).
    static std::string formatLine(std::chrono::system_clock::time_point when, Level level, std::string_view subsystem,
                                  std::string_view line);
    static const char* levelName(Level level);

private:
    Sink sink_;
    bool capture_ = false;
    bool echo_ = true;
    Level echoLevel_ = Level::info;
    EchoFormat echoFormat_ = EchoFormat::plain;
    std::unique_ptr<LogFile> file_;
    std::vector<std::string> lines_;
};

}  // namespace eng
