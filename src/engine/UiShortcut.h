#pragma once
// A keyboard shortcut for the button or toggle on the same object:
//   {"type": "UiShortcut", "keys": ["space", "p"]}
// When one of the keys goes down in a frame, the UI presses the widget at that frame's input just
// as a click would (press look included), provided the widget is active, enabled and interactable
// and a finger could reach it: the topmost widget at its rect's centre must be the widget itself,
// so a key does nothing to a control covered by a panel. Key names are the Input's (lower case:
// "1", "q", "space", "f"); a file may write them in any case.
#include <string>
#include <vector>

#include "engine/Component.h"

namespace eng {

class Input;

class UiShortcut : public Component {
public:
    static constexpr OwnKind<UiShortcut> kKind{ComponentKind::uiShortcut};
    UiShortcut() { addKind(kKind.kind); }
    std::vector<std::string> keys;

    // Whether one of the keys went down in the current frame.
    bool pressedIn(const Input& input) const;

    std::string_view typeName() const override { return "UiShortcut"; }
    void load(const Json& desc, LoadContext& ctx) override;
    Json inspect() const override;
};

}  // namespace eng
