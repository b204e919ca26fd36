#pragma once
// The one-time hint inside the upgrade shop: shown until the player closes it once. Its close writes
// 1 under "upgradeTipShown" (flushed with the shop's next flush, or at the latest with the change of
// scene or the end of the run); a hint that finds 1 stored when it starts hides itself at once.
#include "engine/Behaviour.h"
#include "engine/ClassInfo.h"
#include "engine/ObjectId.h"

namespace ui {

class PanelUpGradeTip : public eng::Behaviour {
public:
    static constexpr const char* className = "PanelUpGradeTip";

    eng::ObjectId myTxt;  // the hint's text label (its object)

    static void describe(eng::ClassBuilder<PanelUpGradeTip>& c) {
        c.field("myTxt", &PanelUpGradeTip::myTxt);
        c.message("Close", &PanelUpGradeTip::Close);
    }

    void start() override;
    void Close();

private:
    void labels();
};

}  // namespace ui
