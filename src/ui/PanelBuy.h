#pragma once
// The support-box shop ("PanelBuy"): four packs of 20, 45, 70 and 100 boxes, bought through the
// purchase service (a local checkout on the desktop). It opens from the support-box confirmation in
// battle, with game time stopped, and from the title screen. The boxes arrive when a purchase
// completes: the hub credits them and sends "refreshView" here and to the top bar.
//
// The count of boxes owned goes to the first text label of the scene object "superBox" (the top
// bar's icon in battle, the counter beside the shop button on the title screen) and to the shop's
// own line "bg/Text_owned" when it has one.
#include <array>
#include <string>

#include "engine/Behaviour.h"
#include "engine/ClassInfo.h"

namespace ui {

class PanelBuy : public eng::Behaviour {
public:
    static constexpr const char* className = "PanelBuy";

    // The pack sizes as shown, pack 0 to 3.
    std::array<std::string, 4> num{"x20", "x45", "x70", "x100"};

    static void describe(eng::ClassBuilder<PanelBuy>& c) {
        c.message("refreshView", &PanelBuy::refreshView);
        c.message("OnBuy", &PanelBuy::OnBuy);
        c.message("OnOKClick", &PanelBuy::OnOKClick);
        c.message("OnBack", &PanelBuy::OnBack);
    }

    // Fills the pack slots and the labels once, then refreshView.
    void start() override;
    void refreshView();
    // The buy button of pack n (0..3).
    void OnBuy(int n);
    // Closes the shop and gives game time back the record's timeScale.
    void OnOKClick();
    void OnBack() { OnOKClick(); }

private:
    // The captions, from the language table.
    void labels();
    void setText(const std::string& path, const std::string& text);
};

}  // namespace ui
