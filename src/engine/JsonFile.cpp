#include "engine/JsonFile.h"

#include <filesystem>
#include <cstdint>
#include <fstream>

namespace eng {

using Json = nlohmann::json;

namespace {

// The library's own document builder, counting the nesting as it goes: a file nested beyond the
// limit stops at the first level too deep, before the document grows any further.
class DepthLimitedBuilder : public nlohmann::detail::json_sax_dom_parser<Json> {
public:
    using Base = nlohmann::detail::json_sax_dom_parser<Json>;
    explicit DepthLimitedBuilder(Json& out) : Base(out, true) {}
    bool start_object(std::size_t n) { return deeper() && Base::start_object(n); }
    bool end_object() { return --depth_, Base::end_object(); }
    bool start_array(std::size_t n) { return deeper() && Base::start_array(n); }
    bool end_array() { return --depth_, Base::end_array(); }

private:
    bool deeper() {
        if (++depth_ > JsonFile::kMaxDepth)
            throw JsonFileError("not valid JSON: arrays and objects nest deeper than " + std::to_string(JsonFile::kMaxDepth) +
                                    " levels",
                                false);
        return true;
    }
    int depth_ = 0;
};

}  // namespace

Json JsonFile::parse(std::string_view text, bool comments) {
    Json out;
    DepthLimitedBuilder builder(out);
    try {
        Json::sax_parse(text, &builder, Json::input_format_t::json, true, comments);
    } catch (const Json::exception& e) {
        // A syntax error, or a number beyond the range of a double (out_of_range).
        throw JsonFileError(std::string("not valid JSON: ") + e.what(), false);
    }
    return out;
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
