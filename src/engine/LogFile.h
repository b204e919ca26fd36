#pragma once
// The log's file on disk, rotated: opening moves NAME to NAME.1, NAME.1 to NAME.2 and so on, keeping
// `keep` files in all (the newest is NAME), and a file that grows past `maxBytes` is rotated the
// same way and started afresh. A file that cannot be opened or written is reported once, through
// the failure callback, and then left alone: the run goes on without it.
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>

namespace eng {

class LogFile {
public:
    static constexpr std::uintmax_t kDefaultMaxBytes = 2u * 1024u * 1024u;
    static constexpr int kDefaultKeep = 5;
    using Failure = std::function<void(const std::string& message)>;

    // Rotates and opens `path` (making its folder); `keep` is clamped to 1..99, `maxBytes` to at
    // least 4 KiB.
    LogFile(std::string path, Failure onFailure, std::uintmax_t maxBytes = kDefaultMaxBytes, int keep = kDefaultKeep);
    ~LogFile();
    LogFile(const LogFile&) = delete;
    LogFile& operator=(const LogFile&) = delete;

    bool isOpen() const { return file_ != nullptr; }
    const std::string& path() const { return path_; }
    // Appends one line (a newline is added) and flushes, so a crash loses nothing written.
    void writeLine(std::string_view line);

private:
    std::string path_;
    Failure onFailure_;
    std::uintmax_t maxBytes_;
    int keep_;
    std::FILE* file_ = nullptr;
    std::uintmax_t size_ = 0;
    bool failed_ = false;  // reported already

    void rotateAndOpen();
    void fail(const std::string& message);
};

}  // namespace eng
