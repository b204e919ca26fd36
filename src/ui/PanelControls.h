#pragma once
// The controls panel ("PanelControls"), opened from the settings panel: one row per rebindable
// action (KeyMap) with its name, its key and a Change button; a status line, "Reset to defaults"
// and Close.
//
// Change captures the next key pressed: the row shows "Press a key…" until then. A key another
// action holds is refused and the capture goes on, as it does for the reserved keys (KeyMap.h);
// Escape (the back key) ends the capture and leaves the key as it was. An accepted key, and a
// reset, are stored at once (the store flushed) and applied to the battle scene's widgets through
// the scene's KeyBindings. The back key closes the panel when no capture runs.
#include <string>

#include "engine/Behaviour.h"
#include "engine/ClassInfo.h"
#include "engine/Input.h"
#include "engine/ObjectId.h"
#include "ui/KeyMap.h"

namespace ui {

class PanelControls : public eng::Behaviour {
public:
    static constexpr const char* className = "PanelControls";

    eng::ObjectId keyBindings;  // the scene's KeyBindings; may be absent
    eng::ObjectId rows;         // holds a child "row_ACTION" per action: "name", "key", "btnChange"
    eng::ObjectId txtTitle, txtStatus, btnReset, btnClose;
    int capturing = -1;         // the action whose key is being captured, -1 for none

    static void describe(eng::ClassBuilder<PanelControls>& c) {
        c.field("keyBindings", &PanelControls::keyBindings);
        c.field("rows", &PanelControls::rows);
        c.field("txtTitle", &PanelControls::txtTitle);
        c.field("txtStatus", &PanelControls::txtStatus);
        c.field("btnReset", &PanelControls::btnReset);
        c.field("btnClose", &PanelControls::btnClose);
        c.state("capturing", &PanelControls::capturing);
        c.message("OnClick", &PanelControls::OnClick);
        c.message("OnBack", &PanelControls::OnBack);
    }

    // Each opening shows the stored keys, no capture, an empty status.
    void onEnable() override;
    // From then on the labels follow every change of language.
    void start() override;
    // Takes the captured key, if one came this frame.
    void update() override;

    // "btnChange" (inside a row), "btnReset", "btnClose"; any other name does nothing.
    void OnClick(eng::ObjectId g);
    void OnBack();

private:
    void refreshView();
    void take(const eng::Input::KeyPress& key);
    void store();
    void setStatus(const std::string& text);
    std::string actionName(std::size_t index) const;
    eng::ObjectId row(std::size_t index) const;

    KeyMap map_;
};

}  // namespace ui
