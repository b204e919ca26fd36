#include "engine/UiText.h"

#include "engine/SceneBuilder.h"
#include "engine/SceneFields.h"

namespace eng {

void UiText::load(const Json& d, LoadContext&) {
    LoadContext::checkKeys(d, {"text", "size", "color", "bold", "font", "align", "verticalAlign", "wrap", "enabled",
                               "raycastTarget"});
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
}

Json UiText::inspect() const {
    return {{"text", text}, {"enabled", enabled}, {"size", size}, {"color", FieldCodec<Color>::write(color)}};
}

}  // namespace eng
