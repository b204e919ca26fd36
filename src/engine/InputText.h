#pragma once
// Text from outside (a script, an option, a file) as an error line shows it: control bytes and
// bytes that are not UTF-8 as \xNN, a long text cut with "...". Every one-line report of a bad
// outside value quotes the value through here, so a hostile input can neither flood a terminal
// nor break the line (docs/input.md).
#include <cstddef>
#include <string>
#include <string_view>

namespace eng {

class InputText {
public:
    // The longest piece of the user's own text that a report quotes, in bytes before escaping.
    static constexpr std::size_t kQuoted = 80;
    // The longest report line, in bytes: longer lines are cut with "...".
    static constexpr std::size_t kLine = 480;

    // `text` escaped and cut to at most `maxBytes` of its bytes (then "..." follows), in single
    // quotes: 'fly', 'a\x01b', 'aaaa...'.
    static std::string quoted(std::string_view text, std::size_t maxBytes = kQuoted);
    // The same without the quotes.
    static std::string shown(std::string_view text, std::size_t maxBytes = kQuoted);
    // A whole report made safe for one line: escaped as above and cut at kLine bytes.
    static std::string line(std::string_view report);
    // The length of the valid UTF-8 sequence starting at `text[at]` (1 to 4), or 0 when the bytes
    // there are no valid UTF-8 (a stray continuation, an overlong form, a surrogate, a cut end).
    static std::size_t utf8Length(std::string_view text, std::size_t at);
    // The offset of the first byte that is not part of valid UTF-8, or npos when all of it is.
    static std::size_t firstBadUtf8(std::string_view text);
};

}  // namespace eng
