#pragma once
// The support-box confirmation ("PanelConfirmSupport"), opened by the top bar's support-box icon
// with game time stopped and the running speed kept in the record's timeScale. With boxes in stock
// it asks whether to open one (yes, no); without, it says so and offers the shop (no, shop).
//
// Yes opens a box when there is one: 2000 coins and 2000 support points at once, the icon's score
// (otherScore), the icon's cool-down started over, the count stored and the store flushed. Yes, no
// and the back key give game time back the kept speed; the shop takes over with time still stopped
// until its own close.
#include "engine/Behaviour.h"
#include "engine/ClassInfo.h"
#include "engine/ObjectId.h"

namespace ui {

class PanelConfirmSupport : public eng::Behaviour {
public:
    static constexpr const char* className = "PanelConfirmSupport";
    static constexpr int kBoxCoins = 2000;
    static constexpr int kBoxRage = 2000;

    eng::ObjectId txt_title, txt_context;            // text labels' objects
    eng::ObjectId txt_btnYes, txt_btnNo, txt_btnBuy;  // the buttons' labels
    eng::ObjectId imageCoin;  // shown when no box is in stock
    eng::ObjectId imageTick;  // shown when a box can be used
    eng::ObjectId PanelBuy;   // the shop
    eng::ObjectId btnBuy, btnYes;  // the children "btnBuy" and "btnYes", looked up on every refresh

    static void describe(eng::ClassBuilder<PanelConfirmSupport>& c) {
        c.field("txt_title", &PanelConfirmSupport::txt_title);
        c.field("txt_context", &PanelConfirmSupport::txt_context);
        c.field("txt_btnYes", &PanelConfirmSupport::txt_btnYes);
        c.field("txt_btnNo", &PanelConfirmSupport::txt_btnNo);
        c.field("txt_btnBuy", &PanelConfirmSupport::txt_btnBuy);
        c.field("imageCoin", &PanelConfirmSupport::imageCoin);
        c.field("imageTick", &PanelConfirmSupport::imageTick);
        c.field("PanelBuy", &PanelConfirmSupport::PanelBuy);
        c.state("btnBuy", &PanelConfirmSupport::btnBuy);
        c.state("btnYes", &PanelConfirmSupport::btnYes);
        c.message("refreshView", &PanelConfirmSupport::refreshView);
        c.message("OnClick", &PanelConfirmSupport::OnClick);
        c.message("OnBack", &PanelConfirmSupport::OnBack);
    }

    void start() override;
    // The use state (boxes in stock) or the no-box state.
    void refreshView();
    // "btnYes", "btnNo", "btnBuy" by the name of g; any other name hides the panel.
    void OnClick(eng::ObjectId g);
    // The back key answers no.
    void OnBack();

private:
    void useBox();
    void resume();
    void hide();
};

}  // namespace ui
