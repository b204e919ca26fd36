/*
 * Reads a sprite's fields from its JSON description and gives them out for inspection under the
 * same seven keys.
 */
#include "engine/Sprite.h"

#include "engine/SceneBuilder.h"
#include "engine/SceneFields.h"

namespace eng {

void Sprite::load(const Json& d, LoadContext&) {
    LoadContext::checkKeys(d, {"image", "color", "visible", "sortingOrder", "pivot", "size", "pixelsPerUnit"});
    readField(d, "image", image);
    readField(d, "color", color);
    readField(d, "visible", visible);
    readField(d, "sortingOrder", sortingOrder);
    readField(d, "pivot", pivot);
    readField(d, "size", size);
    readField(d, "pixelsPerUnit", pixelsPerUnit);
    // With size {0, 0}, an image side of 720 pixels at 360 per unit spans 2 units; 0 or less would
    // give no usable size.
    if (pixelsPerUnit <= 0) throw FieldError("pixelsPerUnit", "must be above 0");
}

Json Sprite::inspect() const {
    return {{"image", image},
            {"visible", visible},
            {"sortingOrder", sortingOrder},
            {"color", FieldCodec<Color>::write(color)},
            {"pivot", FieldCodec<Vec2>::write(pivot)},
            {"size", FieldCodec<Vec2>::write(size)},
            {"pixelsPerUnit", pixelsPerUnit}};
}

}  // namespace eng
