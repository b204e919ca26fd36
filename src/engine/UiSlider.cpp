/*
 * Keeps a number within a range, snaps it to steps and mirrors it in a fill image and a handle.
 * Drags arrive as a fraction in dragTo, which goes through setValue; that stores the snapped
 * value, updates the visuals and then calls the bindings. Loading checks and snaps the value
 * without calling them.
 */
#include "engine/UiSlider.h"

#include <algorithm>
#include <cmath>

#include "engine/SceneBuilder.h"
#include "engine/SceneFields.h"
#include "engine/UiImage.h"
#include "engine/UiRect.h"
#include "engine/World.h"

namespace eng {

float UiSlider::snapped(float v) const {
    v = std::clamp(v, minValue, maxValue);
    if (step > 0) {
        // With a range of 0 to 10 and a step of 4, 9 is 2.25 steps and becomes 8, while 10 is 2.5
        // steps, rounds to 12 and is cut back to 10.
        v = minValue + std::round((v - minValue) / step) * step;
        // The last step may not reach maxValue exactly; it never passes it.
        v = std::min(v, maxValue);
    }
    return v;
}

void UiSlider::setValue(float v, bool notify) {
    // Infinities are ignored too, not clamped to an end.
    if (!std::isfinite(v)) return;
    const float next = snapped(v);
    const bool changed = next != value;
    value = next;
    // Runs even when the value is unchanged, so visuals left behind by a direct write to value
    // catch up.
    showValue();
    if (!changed || !notify) return;
    // The loop runs over a copy, so a binding that edits onChange does not invalidate it.
    const std::vector<UiBinding> calls = onChange;
    const ObjectId self = objectId();
    for (const UiBinding& b : calls) b.call(world(), self);
}

void UiSlider::dragTo(float t) {
    if (!std::isfinite(t)) return;
    setValue(minValue + std::clamp(t, 0.0f, 1.0f) * (maxValue - minValue));
}

float UiSlider::fraction() const {
    return maxValue > minValue ? std::clamp((value - minValue) / (maxValue - minValue), 0.0f, 1.0f) : 0.0f;
}

void UiSlider::showValue() {
    const float t = fraction();
    if (GameObject* f = world().get(fill))
        if (UiImage* image = f->get<UiImage>()) image->setFillAmount(t);
    // Equal x anchors pin the handle at the fraction of its parent's width; its y anchors stay as
    // they were.
    if (GameObject* h = world().get(handle))
        if (UiRect* r = h->get<UiRect>()) r->anchorMin.x = r->anchorMax.x = t;
}

void UiSlider::load(const Json& d, LoadContext& ctx) {
    LoadContext::checkKeys(d, {"interactable", "enabled", "minValue", "maxValue", "step", "value", "fill", "handle", "onChange"});
    loadCommon(d);
    readField(d, "minValue", minValue);
    readField(d, "maxValue", maxValue);
    readField(d, "step", step);
    // Starting from minValue lets a slider with a range of 5 to 10 and no value given pass the
    // range check below.
    value = minValue;
    readField(d, "value", value);
    if (!std::isfinite(minValue) || !std::isfinite(maxValue) || !(maxValue > minValue))
        throw FieldError("maxValue", "expected finite values with maxValue above minValue");
    if (!std::isfinite(step) || step < 0) throw FieldError("step", "expected 0 (any value) or more");
    if (!std::isfinite(value) || value < minValue || value > maxValue) throw FieldError("value", "expected minValue..maxValue");
    value = snapped(value);
    for (const char* key : {"fill", "handle"}) {
        if (!d.contains(key)) continue;
        if (!d[key].is_string() && !d[key].is_null()) throw FieldError(key, "expected an object path or null");
        ObjectId& out = std::string_view(key) == "fill" ? fill : handle;
        // The callback writes through a reference to the member, so the slider must stay at its
        // address until the id is delivered.
        ctx.reference(std::string("UiSlider.") + key, d[key], [&out](ObjectId id) { out = id; });
    }
    UiBinding::loadAll(d, "onChange", ctx, *this, onChange);
}

Json UiSlider::inspect() const {
    Json calls = Json::array();
    for (const UiBinding& b : onChange) calls.push_back(b.describe(world()));
    return {{"value", value}, {"minValue", minValue}, {"maxValue", maxValue}, {"step", step},
            {"interactable", interactable}, {"enabled", enabled}, {"onChange", calls}};
}

}  // namespace eng
