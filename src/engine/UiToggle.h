#pragma once
// A toggle: a click flips isOn, shows or hides its checkmark object (made active when on), then
// calls its onChange bindings (UiBinding.h), which see the new isOn. Like a button it draws
// nothing itself: its object's UiImage is the box, the checkmark usually a child image.
#include <vector>

#include "engine/ObjectId.h"
#include "engine/UiBinding.h"
#include "engine/UiSelectable.h"

namespace eng {

class UiToggle : public UiSelectable {
public:
    static constexpr OwnKind<UiToggle> kKind{ComponentKind::uiToggle};
    UiToggle() { addKind(kKind.kind); }
    bool isOn = false;
    ObjectId checkmark;  // shown while on; none for a toggle without one
    std::vector<UiBinding> onChange;

    void activate() override;
    // Sets isOn from game code; with `notify` the onChange bindings hear of a change.
    void setIsOn(bool on, bool notify = true);
    // Brings the checkmark's active flag in line with isOn (game code may have set isOn directly).
    void showCheckmark();

    std::string_view typeName() const override { return "UiToggle"; }
    void load(const Json& desc, LoadContext& ctx) override;
    Json inspect() const override;
};

}  // namespace eng
