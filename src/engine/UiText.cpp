#include "engine/UiText.h"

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
        shrinkToFit = d["shrinkToFit"].get<bool>() ? kShrinkDefault : 0.0f;
    } else {
        readField(d, "shrinkToFit", shrinkToFit);
        if (!(shrinkToFit >= 0 && shrinkToFit <= 1)) throw FieldError("shrinkToFit", "expected true, false or a fraction in 0..1");
    }
}

Json UiText::inspect() const {
    Json j{{"text", text}, {"enabled", enabled}, {"size", size}, {"color", FieldCodec<Color>::write(color)}};
    if (drawn.size > 0) j["drawn"] = {{"size", drawn.size}, {"lines", drawn.lines}, {"fits", drawn.fits}};
    return j;
}

}  // namespace eng
