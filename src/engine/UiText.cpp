/*
 * Reads a text label from scene data, limits how much of it is drawn and reports its state as
 * JSON. The limit works on a copy, so the stored text stays whole. The report includes the result
 * of the last draw once there is one.
 */
#include "engine/UiText.h"

#include <algorithm>

#include "engine/SceneBuilder.h"
#include "engine/SceneFields.h"

namespace eng {

void UiText::load(const Json& d, LoadContext&) {
    LoadContext::checkKeys(d, {"text", "size", "color", "bold", "font", "align", "verticalAlign", "wrap", "enabled",
                               "raycastTarget", "shrinkToFit"});
    readField(d, "text", text);
    readField(d, "size", size);
    if (size <= 0) throw FieldError("size", "must be above 0");
    readField(d, "color", color);
    readField(d, "bold", bold);
    readField(d, "font", font);
    readChoice(d, "align", horizontal,
                   {{"left", Align::start}, {"centre", Align::centre}, {"center", Align::centre}, {"right", Align::end}});
    readChoice(d, "verticalAlign", vertical, {{"top", Align::start}, {"middle", Align::centre}, {"bottom", Align::end}});
    readField(d, "wrap", wrap);
    readField(d, "enabled", enabled);
    readField(d, "raycastTarget", raycastTarget);
    // true takes the usual floor; a number sets it.
    if (d.contains("shrinkToFit") && d["shrinkToFit"].is_boolean()) {
        // With true, a label of size 24 may shrink to 14.4; false turns shrinking off.
        shrinkToFit = d["shrinkToFit"].get<bool>() ? kShrinkDefault : 0.0f;
    } else {
        readField(d, "shrinkToFit", shrinkToFit);
        // Written as a negated range so that a NaN, which fails both comparisons, is refused too.
        if (!(shrinkToFit >= 0 && shrinkToFit <= 1)) throw FieldError("shrinkToFit", "expected true, false or a fraction in 0..1");
    }
}

std::string UiText::drawable(const std::string& t, bool* cut) {
    std::size_t end = std::min(t.size(), kMaxDrawnBytes);
    int lines = 1;
    // The count starts at 1, so the hundredth line break is the one that ends the text, and it is
    // left out itself.
    for (std::size_t i = 0; i < end; ++i)
        if (t[i] == '\n' && ++lines > kMaxDrawnLines) {
            end = i;
            break;
        }
    if (cut) *cut = end < t.size();
    if (end == t.size()) return t;
    // Not inside a character: back over continuation bytes to the start of the last one.
    while (end > 0 && end < t.size() && (static_cast<unsigned char>(t[end]) & 0xC0) == 0x80) --end;
    // If a three-byte character fills bytes 4094 to 4096, the cut moves back from 4096 to 4094.
    // The dots come on top of the byte limit.
    return t.substr(0, end) + "...";
}

Json UiText::inspect() const {
    Json j{{"text", text}, {"enabled", enabled}, {"size", size}, {"color", FieldCodec<Color>::write(color)}};
    if (drawn.size > 0) j["drawn"] = {{"size", drawn.size}, {"lines", drawn.lines}, {"fits", drawn.fits}};
    return j;
}

}  // namespace eng
