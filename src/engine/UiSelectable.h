#pragma once
// What buttons and toggles share: they take pointer presses while enabled and interactable, act
// when a press is released over them (or when the runner's `click` names them), and show a press:
// darker and a little smaller while held and for a moment after they acted.
#include "engine/Component.h"

namespace eng {

class UiSelectable : public Component {
public:
    static constexpr OwnKind<UiSelectable> kKind{ComponentKind::uiSelectable};
    UiSelectable() { addKind(kKind.kind); }
    bool interactable = true;  // false greys the widget and everything inside it
    bool enabled = true;       // false: the widget takes no presses (and looks as usual)

    bool acceptsPointer() const { return enabled && interactable; }
    // What a click does.
    virtual void activate() = 0;

    // The press look lasts until this time of the UI's clock (real seconds).
    double flashUntil() const { return flashUntil_; }
    void setFlashUntil(double t) { flashUntil_ = t; }

protected:
    void loadCommon(const Json& desc);

private:
    double flashUntil_ = -1;
};

}  // namespace eng
