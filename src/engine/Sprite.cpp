#include "engine/Sprite.h"

#include "engine/SceneBuilder.h"

namespace eng {

void Sprite::load(const Json& d, LoadContext&) {
    LoadContext::checkKeys(d, {"image", "color", "visible", "sortingOrder", "pivot", "size", "pixelsPerUnit"});
    auto read = [&](const char* key, auto& out) {
        if (!d.contains(key)) return;
        try {
            out = FieldCodec<std::decay_t<decltype(out)>>::read(d[key]);
        } catch (const FieldTypeError& e) {
            throw FieldError(key, e.what());
        }
    };
    read("image", image);
    read("color", color);
    read("visible", visible);
    read("sortingOrder", sortingOrder);
    read("pivot", pivot);
    read("size", size);
    read("pixelsPerUnit", pixelsPerUnit);
    if (pixelsPerUnit <= 0) throw FieldError("pixelsPerUnit", "must be above 0");
}

Json Sprite::inspect() const {
    return {{"image", image}, {"visible", visible}, {"sortingOrder", sortingOrder}, {"color", FieldCodec<Color>::write(color)}};
}

}  // namespace eng
