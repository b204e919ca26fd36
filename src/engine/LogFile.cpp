/*
 * Writes lines to a file it owns, counting the bytes itself to know when to rotate. The
 * constructor and writeLine share rotateAndOpen, and errors they report go through fail, which
 * closes the file; with file_ null, later writeLine calls do nothing.
 */
#include "engine/LogFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

namespace eng {

namespace fs = std::filesystem;

LogFile::LogFile(std::string path, Failure onFailure, std::uintmax_t maxBytes, int keep)
    : path_(std::move(path)),
      onFailure_(std::move(onFailure)),
      maxBytes_(std::max<std::uintmax_t>(maxBytes, 4096)),
      keep_(std::clamp(keep, 1, 99)) {
    // onFailure can therefore run before the constructor returns.
    rotateAndOpen();
}

LogFile::~LogFile() {
    if (file_) std::fclose(file_);
}

void LogFile::fail(const std::string& message) {
    if (file_) std::fclose(file_);
    file_ = nullptr;
    if (failed_) return;
    failed_ = true;
    if (onFailure_) onFailure_(message);
}

void LogFile::rotateAndOpen() {
    if (file_) std::fclose(file_);
    file_ = nullptr;
    std::error_code ec;
    const fs::path file(path_);
    if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
    if (ec) return fail("cannot create the folder " + file.parent_path().string() + " (" + ec.message() + ")");
    // NAME.(keep-1) is the oldest kept; each older one moves up by one, the oldest falls off.
    auto numbered = [&](int n) { return fs::path(path_ + "." + std::to_string(n)); };
    fs::remove(numbered(keep_ - 1), ec);
    // Counts down so each target name has been vacated: with keep 5, .3 becomes .4, then .2
    // becomes .3, then .1 becomes .2.
    for (int n = keep_ - 2; n >= 1; --n)
        if (fs::exists(numbered(n), ec)) fs::rename(numbered(n), numbered(n + 1), ec);
    if (keep_ > 1 && fs::exists(file, ec)) fs::rename(file, numbered(1), ec);
    if (keep_ == 1) fs::remove(file, ec);
    file_ = std::fopen(path_.c_str(), "w");
    if (!file_) return fail("cannot open " + path_ + " (" + std::strerror(errno) + ")");
    size_ = 0;
}

void LogFile::writeLine(std::string_view line) {
    if (!file_) return;
    // With maxBytes 4096 and size_ 4000, a 95-byte line plus newline still fits and 96 rotates. An
    // empty file takes a line of any length.
    if (size_ > 0 && size_ + line.size() + 1 > maxBytes_) {
        rotateAndOpen();
        if (!file_) return;
    }
    if (std::fwrite(line.data(), 1, line.size(), file_) != line.size() || std::fputc('\n', file_) == EOF ||
        std::fflush(file_) != 0)
        return fail("cannot write " + path_ + " (" + std::strerror(errno) + ")");
    size_ += line.size() + 1;
}

}  // namespace eng
