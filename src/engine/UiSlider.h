#pragma once
// A slider: a value between minValue and maxValue, in steps of `step` counted from minValue (0:
// any value). The pointer drags it: a press on the slider and every move while held set the value
// from the pointer's place along the slider's rect, left end minValue, right end maxValue. After
// each change of value the onChange bindings (UiBinding.h) are called; `value` already holds the new
// one. Like a button it draws nothing itself: its object's UiImage is the track; `fill` (an image
// whose fillAmount follows the value) and `handle` (an object whose UiRect anchors move along the
// track) are usually its children.
#include <vector>

#include "engine/ObjectId.h"
#include "engine/UiBinding.h"
#include "engine/UiSelectable.h"

namespace eng {

class UiSlider : public UiSelectable {
public:
    static constexpr OwnKind<UiSlider> kKind{ComponentKind::uiSlider};
    UiSlider() { addKind(kKind.kind); }
    float minValue = 0;
    float maxValue = 1;
    float step = 0;
    float value = 0;
    ObjectId fill;    // none for a slider without one
    ObjectId handle;  // none for a slider without one
    std::vector<UiBinding> onChange;

    // A click on a slider changes nothing: the press itself has set the value.
    void activate() override {}
    // Clamps and rounds `v` to a step, shows it and, when it changed and `notify` holds, calls the
    // onChange bindings. Not a number leaves the value as it is.
    void setValue(float v, bool notify = true);
    // The value at the fraction `t` (0 = left end, 1 = right end; clamped) of the track, set with
    // notification.
    void dragTo(float t);
    // 0..1: where the value lies between minValue and maxValue.
    float fraction() const;
    // Brings the fill and the handle in line with the value (game code may have set it directly).
    void showValue();

    std::string_view typeName() const override { return "UiSlider"; }
    void load(const Json& desc, LoadContext& ctx) override;
    Json inspect() const override;

private:
    float snapped(float v) const;
};

}  // namespace eng
