#include "engine/JsonFile.h"

#include <filesystem>
#include <cstdint>
#include <fstream>

namespace eng {

using Json = nlohmann::json;

int JsonFile::nestingDepth(std::string_view text, int most) {
    int depth = 0, deepest = 0;
    bool inString = false, escaped = false;
    for (const char ch : text) {
        if (inString) {
            if (escaped) escaped = false;
            else if (ch == '\\') escaped = true;
            else if (ch == '"') inString = false;
        } else if (ch == '"') {
            inString = true;
        } else if (ch == '[' || ch == '{') {
            if (++depth > deepest && (deepest = depth) > most) break;
        } else if ((ch == ']' || ch == '}') && depth > 0) {
            --depth;
        }
    }
    return deepest;
}

Json JsonFile::parse(std::string_view text, bool comments) {
    if (nestingDepth(text) > kMaxDepth)
        throw JsonFileError("not valid JSON: arrays and objects nest deeper than " + std::to_string(kMaxDepth) + " levels",
                            false);
    try {
        return Json::parse(text, nullptr, true, comments);
    } catch (const Json::exception& e) {
        // A syntax error, or a number beyond the range of a double (out_of_range).
        throw JsonFileError(std::string("not valid JSON: ") + e.what(), false);
    }
}

Json JsonFile::read(const std::string& path, bool comments) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::file_status st = fs::status(path, ec);
    if (ec || !fs::exists(st)) throw JsonFileError("no such file", true);
    if (!fs::is_regular_file(st)) throw JsonFileError("not a regular file", false);
    const std::uintmax_t size = fs::file_size(path, ec);
    if (!ec && size > kMaxBytes) throw JsonFileError("larger than " + std::to_string(kMaxBytes) + " bytes", false);
    std::ifstream in(path, std::ios::binary);
    if (!in) throw JsonFileError("cannot be read", true);
    // One byte past what was there, so that a file growing under us is still refused, not read on.
    std::string text(static_cast<std::size_t>(ec ? kMaxBytes : size) + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<std::size_t>(in.gcount()));
    if (text.size() > kMaxBytes)
        throw JsonFileError("larger than " + std::to_string(kMaxBytes) + " bytes", false);
    return parse(text, comments);
}

}  // namespace eng
