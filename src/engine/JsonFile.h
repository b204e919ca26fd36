#pragma once
// A data file read as JSON (scene files, included parts, animation controllers), with the limits
// that keep a damaged or hostile file from exhausting the program: only regular files are read (a
// device such as /dev/zero or a folder is refused), at most kMaxBytes of them, nested at most
// kMaxDepth levels deep. Every failure is a JsonFileError whose what() is the reason alone; the
// caller names the file and the place (docs/input.md).
#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace eng {

struct JsonFileError : std::runtime_error {
    JsonFileError(const std::string& why, bool missingFile) : std::runtime_error(why), missing(missingFile) {}
    bool missing;  // the file does not exist or cannot be opened (the caller has its own words for that)
};

class JsonFile {
public:
    // The largest file read, in bytes: the biggest scene of the game is about 40 KiB.
    static constexpr std::size_t kMaxBytes = 4u << 20;
    // The deepest nesting of arrays and objects in one file or value. The game's files nest at most
    // 14 levels; the limit keeps the recursive copies and walks of a document far from the stack's end.
    static constexpr int kMaxDepth = 128;

    // The parsed file; `comments` allows // and /* */ comments. Throws JsonFileError.
    static nlohmann::json read(const std::string& path, bool comments = false);
    // Parses JSON text (a value from a script or an override) under the same depth limit.
    // Throws JsonFileError.
    static nlohmann::json parse(std::string_view text, bool comments = false);
};

}  // namespace eng
