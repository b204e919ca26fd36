/*
 * Fills an image component from its scene JSON, throwing on a corner radius below 0 or a fill
 * amount outside 0 to 1, and reports a short summary for inspection. The fill method has to be
 * read before the origin, since it decides both the default origin and the ones offered.
 */
#include "engine/UiImage.h"

#include "engine/SceneBuilder.h"
#include "engine/SceneFields.h"

namespace eng {

void UiImage::load(const Json& d, LoadContext&) {
    LoadContext::checkKeys(d, {"image", "color", "enabled", "raycastTarget", "preserveAspect", "cornerRadius", "fillAmount",
                               "fillMethod", "fillOrigin", "counterClockwise"});
    readField(d, "image", image);
    readField(d, "color", color);
    readField(d, "enabled", enabled);
    readField(d, "raycastTarget", raycastTarget);
    readField(d, "preserveAspect", preserveAspect);
    readField(d, "cornerRadius", cornerRadius);
    if (cornerRadius < 0) throw FieldError("cornerRadius", "must not be below 0");
    readField(d, "fillAmount", fillAmount);
    if (fillAmount < 0 || fillAmount > 1) throw FieldError("fillAmount", "expected a number from 0 to 1");
    readChoice(d, "fillMethod", fillMethod,
                   {{"horizontal", Fill::horizontal}, {"vertical", Fill::vertical}, {"radial", Fill::radial}});
    // Each method has its own natural start; only the matching origins make sense.
    fillOrigin = fillMethod == Fill::vertical ? Origin::bottom : fillMethod == Fill::radial ? Origin::top : Origin::left;
    // The default is set first, so a missing fillOrigin can keep it; "left" is not among the
    // choices of a vertical fill.
    if (fillMethod == Fill::horizontal)
        readChoice(d, "fillOrigin", fillOrigin, {{"left", Origin::left}, {"right", Origin::right}});
    else if (fillMethod == Fill::vertical)
        readChoice(d, "fillOrigin", fillOrigin, {{"bottom", Origin::bottom}, {"top", Origin::top}});
    else
        readChoice(d, "fillOrigin", fillOrigin, {{"top", Origin::top}});
    readField(d, "counterClockwise", counterClockwise);
}

// A summary, not a round trip: the fill method, origin, corner radius and press settings are left
// out.
Json UiImage::inspect() const {
    return {{"image", image}, {"enabled", enabled}, {"fillAmount", fillAmount}, {"color", FieldCodec<Color>::write(color)}};
}

}  // namespace eng
