#pragma once
// The panel that covers the battle when it ends, won or lost: the title, four result lines (heroes
// hired, time used, zombies slain, unit score), the final score, the crystals the battle paid, and
// the buttons: the left one opens the upgrade shop over the panel, the right one leaves the battle
// through the fade to the next night, the same night again or the start menu; a round one opens
// the leaderboard.
//
// The panel lies inactive in the battle scene. The battle controller activates it once per battle,
// after it has set isWin / isFail and credited any crystals but before it raises levelPassed, and
// at once sends it "refreshView"; the panel's start (init) runs on the next frame. Game time keeps
// running behind the panel at the normal battle speed. The panel adds no crystals and writes nothing
// to the settings store; it leaves the record's bestScore at this battle's final score, which is not
// a maximum.
//
// Every text field refers to an object with a text label (its own or the first inside it). The
// upgrade shop and its close control may be missing from the scene; a reference the scene leaves
// null is looked up as "PanelUpgrade" / "btnUpgradeCLOSE", and whatever is not there is skipped.
#include <string>

#include "engine/Behaviour.h"
#include "engine/ClassInfo.h"
#include "engine/ObjectId.h"

namespace ui {

class PanelGameOver : public eng::Behaviour {
public:
    static constexpr const char* className = "PanelGameOver";
    // The speed game time runs at behind the panel (the normal battle speed).
    static constexpr float kBehindTimeScale = 1.5f;
    // Crystals shown for a first win of a night, for a win of a night won before (and of the test
    // and endless codes, which lie below any record), and for a loss.
    static constexpr int kBonusFirstWin = 7;
    static constexpr int kBonusRepeatWin = 4;
    // Fade codes of the right button: the battle scene starting a battle at once, and the battle
    // scene with its start menu.
    static constexpr int kFadeBattleNow = 3;
    static constexpr int kFadeStartMenu = -1;

    eng::ObjectId txt_title;
    // Captions of the six result lines.
    eng::ObjectId txt_totalbuild, txt_timeused, txt_totalkilled, txt_unitscore, txt_totalscore, txt_bonus;
    // Values of the six result lines.
    eng::ObjectId txt_bonusNum, txt_totalbuildNum, txt_timeusedNum, txt_totalkilledNum, txt_unitscoreNum,
        txt_totalscoreNum;
    eng::ObjectId txt_btnLeft;   // the left button's label (the upgrade shop)
    eng::ObjectId txt_btnRight;  // the right button's label
    eng::ObjectId panelUpgrade;     // the upgrade shop; may be absent
    eng::ObjectId btnUpgradeCLOSE;  // the shop's close control, shown when the shop opens from here
    // The banner behind the title, whose image shows a won or a lost battle; may be absent.
    eng::ObjectId imgRibbon;
    static constexpr const char* kRibbonWin = "ui/ribbon_win.svg";
    static constexpr const char* kRibbonLose = "ui/ribbon_lose.svg";

    static void describe(eng::ClassBuilder<PanelGameOver>& c) {
        c.field("txt_title", &PanelGameOver::txt_title);
        c.field("txt_totalbuild", &PanelGameOver::txt_totalbuild);
        c.field("txt_timeused", &PanelGameOver::txt_timeused);
        c.field("txt_totalkilled", &PanelGameOver::txt_totalkilled);
        c.field("txt_unitscore", &PanelGameOver::txt_unitscore);
        c.field("txt_totalscore", &PanelGameOver::txt_totalscore);
        c.field("txt_bonus", &PanelGameOver::txt_bonus);
        c.field("txt_bonusNum", &PanelGameOver::txt_bonusNum);
        c.field("txt_totalbuildNum", &PanelGameOver::txt_totalbuildNum);
        c.field("txt_timeusedNum", &PanelGameOver::txt_timeusedNum);
        c.field("txt_totalkilledNum", &PanelGameOver::txt_totalkilledNum);
        c.field("txt_unitscoreNum", &PanelGameOver::txt_unitscoreNum);
        c.field("txt_totalscoreNum", &PanelGameOver::txt_totalscoreNum);
        c.field("txt_btnLeft", &PanelGameOver::txt_btnLeft);
        c.field("txt_btnRight", &PanelGameOver::txt_btnRight);
        c.field("panelUpgrade", &PanelGameOver::panelUpgrade);
        c.field("btnUpgradeCLOSE", &PanelGameOver::btnUpgradeCLOSE);
        c.field("imgRibbon", &PanelGameOver::imgRibbon);
        c.message("refreshView", &PanelGameOver::refreshView);
        c.message("OnClick", &PanelGameOver::OnClick);
        c.message("OnBack", &PanelGameOver::OnBack);
    }

    void start() override;

    // Fills the six values from the record, keeps the final score (unit score + other score - the
    // battle's seconds; may be negative) in bestScore and hands it to the leaderboard.
    void refreshView();
    // Title, captions and the right button's label for the battle's result, the ribbon's look, the
    // result's sound; saves the speed in force in GameData.timeScale and runs game time at 1.5.
    void init();
    // "btnleft": the upgrade shop over the panel. "btnright": the fade to what follows the result
    // (the next night, the same night again, or the start menu after the last night); the panel
    // removes itself. "btnGC": the leaderboard screen over the panel, which stays. Any other name
    // does nothing.
    void OnClick(eng::ObjectId g);
    // The back key while the panel is the topmost one: nothing. The panel is the way on, and the
    // key must not reach the pause menu behind it.
    void OnBack();

    // The bonus a result shows: 0 for a loss, else 4 for a level won before, else 7.
    static int bonusOf(bool isWin, int cLevel, int levelPassed);

private:
    // The captions, from the language table (the title and the right button by the outcome).
    void labels();
    void setText(eng::ObjectId id, const std::string& text);
    // The battle's length in seconds, in the language's own way of writing it.
    void showTime();
    void findMissing();
    void leave();
    void openShop();
};

}  // namespace ui
