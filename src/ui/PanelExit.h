#pragma once
// The question before the game ends ("PanelExit", shown by the fade's exit): yes ends the program
// (the settings store is flushed on the way out), no or the back key closes the question.
#include "engine/Behaviour.h"
#include "engine/ClassInfo.h"
#include "engine/ObjectId.h"

namespace ui {

class PanelExit : public eng::Behaviour {
public:
    static constexpr const char* className = "PanelExit";

    eng::ObjectId txtQuestion, btnYes, btnNo;  // labels' objects (may be absent)

    static void describe(eng::ClassBuilder<PanelExit>& c) {
        c.field("txtQuestion", &PanelExit::txtQuestion);
        c.field("btnYes", &PanelExit::btnYes);
        c.field("btnNo", &PanelExit::btnNo);
        c.message("OnClick", &PanelExit::OnClick);
        c.message("OnBack", &PanelExit::OnBack);
    }

    void onEnable() override;
    // "btnYes" quits, "btnNo" closes; any other name does nothing.
    void OnClick(eng::ObjectId g);
    void OnBack();
};

}  // namespace ui
