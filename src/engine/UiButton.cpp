#include "engine/UiButton.h"

#include "engine/SceneBuilder.h"

namespace eng {

void UiButton::activate() {
    // A binding may change the list (or remove this object); call from a copy.
    const std::vector<UiBinding> calls = onClick;
    const ObjectId self = objectId();
    for (const UiBinding& b : calls) b.call(world(), self);
}

void UiButton::load(const Json& d, LoadContext& ctx) {
    LoadContext::checkKeys(d, {"interactable", "enabled", "onClick"});
    loadCommon(d);
    UiBinding::loadAll(d, "onClick", ctx, *this, onClick);
}

Json UiButton::inspect() const {
    Json calls = Json::array();
    for (const UiBinding& b : onClick) calls.push_back(b.describe(world()));
    return {{"interactable", interactable}, {"enabled", enabled}, {"onClick", calls}};
}

}  // namespace eng
