#include "engine/UiText.h"

#include "engine/SceneBuilder.h"
#include "engine/UiFields.h"

namespace eng {

void UiText::load(const Json& d, LoadContext&) {
    LoadContext::checkKeys(d, {"text", "size", "color", "bold", "font", "align", "verticalAlign", "wrap", "enabled",
                               "raycastTarget"});
    ui::readField(d, "text", text);
    ui::readField(d, "size", size);
    if (size <= 0) throw FieldError("size", "must be above 0");
    ui::readField(d, "color", color);
    ui::readField(d, "bold", bold);
    ui::readField(d, "font", font);
    ui::readChoice(d, "align", horizontal,
                   {{"left", Align::start}, {"centre", Align::centre}, {"center", Align::centre}, {"right", Align::end}});
    ui::readChoice(d, "verticalAlign", vertical, {{"top", Align::start}, {"middle", Align::centre}, {"bottom", Align::end}});
    ui::readField(d, "wrap", wrap);
    ui::readField(d, "enabled", enabled);
    ui::readField(d, "raycastTarget", raycastTarget);
}

Json UiText::inspect() const {
    return {{"text", text}, {"enabled", enabled}, {"size", size}, {"color", FieldCodec<Color>::write(color)}};
}

}  // namespace eng
