/*
 * Turns outside bytes into text fit for one error line, without keeping any state. The UTF-8 check
 * decides for each character whether it is copied or escaped; quoting and whole-line reports both
 * build on that escaping. Quoting limits the input bytes taken, a whole line the escaped bytes
 * produced.
 */
#include "engine/InputText.h"

#include <cstdio>

namespace eng {

namespace {

void escapeByte(std::string& out, unsigned char b) {
    char buf[5];
    std::snprintf(buf, sizeof buf, "\\x%02X", b);
    out += buf;
}

}  // namespace

// Needs at < s.size(), since the first byte is read unchecked. That byte fixes the length and the
// range of the second byte, which rules out overlong forms: E0 80 80 fails because E0 needs A0 or
// more next.
std::size_t InputText::utf8Length(std::string_view s, std::size_t at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char b0 = byte(at);
    if (b0 < 0x80) return 1;
    std::size_t n = 0;
    unsigned lo = 0x80, hi = 0xBF;  // the range of the second byte
    if (b0 >= 0xC2 && b0 <= 0xDF) n = 2;
    else if (b0 == 0xE0) n = 3, lo = 0xA0;
    else if (b0 == 0xED) n = 3, hi = 0x9F;  // no surrogates
    else if (b0 >= 0xE1 && b0 <= 0xEF) n = 3;
    else if (b0 == 0xF0) n = 4, lo = 0x90;
    else if (b0 >= 0xF1 && b0 <= 0xF3) n = 4;
    else if (b0 == 0xF4) n = 4, hi = 0x8F;  // nothing beyond U+10FFFF
    else return 0;
    // Must come before the reads below, which would otherwise run past a sequence cut off by the
    // end.
    if (at + n > s.size()) return 0;
    if (byte(at + 1) < lo || byte(at + 1) > hi) return 0;
    for (std::size_t i = 2; i < n; ++i)
        if (byte(at + i) < 0x80 || byte(at + i) > 0xBF) return 0;
    return n;
}

std::size_t InputText::firstBadUtf8(std::string_view s) {
    for (std::size_t i = 0; i < s.size();) {
        const std::size_t n = utf8Length(s, i);
        if (n == 0) return i;
        i += n;
    }
    return std::string_view::npos;
}

std::string InputText::shown(std::string_view s, std::size_t maxBytes) {
    std::string out;
    std::size_t i = 0;
    while (i < s.size() && i < maxBytes) {
        const auto b = static_cast<unsigned char>(s[i]);
        const std::size_t n = utf8Length(s, i);
        if (b < 0x20 || b == 0x7F || n == 0 || i + n > maxBytes) {
            // With maxBytes 80, a two-byte character at offset 79 would end at 81, so the text
            // stops after 79 bytes.
            if (n > 1 && i + n > maxBytes) break;  // a whole character or none
            escapeByte(out, b);
            ++i;
        } else {
            out.append(s.substr(i, n));
            i += n;
        }
    }
    if (i < s.size()) out += "...";
    return out;
}

std::string InputText::quoted(std::string_view s, std::size_t maxBytes) {
    std::string out(1, '\'');
    out += shown(s, maxBytes);
    out += '\'';
    return out;
}

std::string InputText::line(std::string_view report) {
    // Escaped first, then cut: the line's length is what the reader sees.
    std::string out = shown(report, report.size());
    if (out.size() > kLine) {
        // If a three-byte character starts at 479, byte 480 is a continuation and the cut moves
        // back to 479. The dots come on top of kLine.
        std::size_t cut = kLine;
        while (cut > 0 && (static_cast<unsigned char>(out[cut]) & 0xC0) == 0x80) --cut;  // not inside a character
        out.resize(cut);
        out += "...";
    }
    return out;
}

}  // namespace eng
