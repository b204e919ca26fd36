/*
 * Keeps an on/off state, matches a checkmark object's active flag to it and runs bindings when it
 * changes. Clicks and game code both go through setIsOn, which stores the state and updates the
 * checkmark before any binding runs.
 */
#include "engine/UiToggle.h"

#include "engine/SceneBuilder.h"
#include "engine/SceneFields.h"
#include "engine/World.h"

namespace eng {

void UiToggle::activate() { setIsOn(!isOn, true); }

void UiToggle::setIsOn(bool on, bool notify) {
    const bool changed = on != isOn;
    isOn = on;
    showCheckmark();
    // Setting the value it already has still repairs the checkmark but calls no binding.
    if (!changed || !notify) return;
    // A copy, so a binding that edits onChange cannot upset the loop.
    const std::vector<UiBinding> calls = onChange;
    const ObjectId self = objectId();
    for (const UiBinding& b : calls) b.call(world(), self);
}

void UiToggle::showCheckmark() {
    GameObject* c = world().get(checkmark);
    // UiSystem calls this every frame, so setActive is reached only on a real difference.
    if (c && c->activeSelf() != isOn) world().setActive(*c, isOn);
}

void UiToggle::load(const Json& d, LoadContext& ctx) {
    LoadContext::checkKeys(d, {"interactable", "enabled", "isOn", "checkmark", "onChange"});
    loadCommon(d);
    readField(d, "isOn", isOn);
    if (d.contains("checkmark")) {
        if (!d["checkmark"].is_string() && !d["checkmark"].is_null()) throw FieldError("checkmark", "expected an object path or null");
        ctx.reference("UiToggle.checkmark", d["checkmark"], [this](ObjectId id) { checkmark = id; });
    }
    UiBinding::loadAll(d, "onChange", ctx, *this, onChange);
}

Json UiToggle::inspect() const {
    Json calls = Json::array();
    for (const UiBinding& b : onChange) calls.push_back(b.describe(world()));
    return {{"isOn", isOn}, {"interactable", interactable}, {"enabled", enabled}, {"onChange", calls}};
}

}  // namespace eng
