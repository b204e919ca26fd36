#pragma once
// The upgrade shop ("PanelUpgrade"): one page per hero kind (page index = hero index, 0 blademan ..
// 4 sawman), each showing the hero's three upgrade levels (health, damage, speed) as rows of lit
// crystal lights with a plus control that buys one level for one crystal, up to level 6. Besides:
// the crystal counter, paging without wrap-around, a reset of every upgrade that refunds what they
// cost (granted by a completed rewarded video of type 2, after a confirmation), and the ways out:
// next (the next battle, or a retry), close, and title (the battle scene with its start menu).
//
// The shop lies inactive until opened: over the game-over panel by its left button, over the start
// menu by its upgrade button, and on the campaign map by its own button. The opener activates it,
// sends "refreshView" and then shows the close control; the start menu also hides the next control.
// Every activation reloads the five states from the settings store, so the store, not the record,
// is the reference each time the shop opens. The page shown (cpage) is kept while the scene lives.
//
// The rows are the scene objects "sel0", "sel1", "sel2" (found by name, shared by all pages); each
// holds a child "lights" whose children are the light images ("crystal0" .. "crystal6"), a caption
// "lb_type" and its plus control. A level L lights the first L lights, none at level 0.
//
// Next control by context: over a won battle it reads "NextLevel", over a lost one "btnRetry",
// hidden from the last night on; on the campaign map ("LevelMenu") it reads "btnPlay" and plays the
// map's selected night.
#include <string>
#include <vector>

#include "core/GameData.h"
#include "engine/Behaviour.h"
#include "engine/ClassInfo.h"
#include "engine/ObjectId.h"

namespace eng {
class GameObject;
}

namespace ui {

class PanelUpgrade : public eng::Behaviour {
public:
    static constexpr const char* className = "PanelUpgrade";
    static constexpr int kMaxLevel = core::GameData::kMaxUpgradeLevel;
    static constexpr int kLights = 7;
    // The speed a change of scene runs at when the shop finds game time stopped (over the start
    // menu): the fade counts physics steps and would never end at 0.
    static constexpr float kRunningTimeScale = 1.5f;
    // Fade codes: the battle scene starting a battle at once, and with its start menu.
    static constexpr int kFadeBattleNow = 3;
    static constexpr int kFadeStartMenu = -1;

    // The pages in hero-index order, built when enabled.
    std::vector<eng::ObjectId> profiles;
    eng::ObjectId coinTab;  // the crystal counter, found by name "coinTab" when enabled
    eng::ObjectId txtCoin;  // the object of the counter's first text label
    // The labels of the close, next, title and free-crystals controls; each control is its label's
    // parent. btnFreeExp may be absent.
    eng::ObjectId btnCLOSE, btnNEXT, btnTitle, btnFreeExp;
    eng::ObjectId blademanUI, pistolmanUI, bombmanUI, gunmanUI, sawmanUI;
    eng::ObjectId resetupgradestip;  // the confirmation shown before a reset
    std::vector<eng::ObjectId> clights;  // the "lights" group of each row, set by initView
    int npages = 5;
    // Language keys of the row captions, in attribute order.
    std::vector<std::string> upTextEN{"Health", "Damage", "Speed"};
    int cpage = 0;
    eng::ObjectId panelWatchVideo;  // the free-crystals video offer; may be absent
    // The paging arrows, greyed at either end; may be absent.
    eng::ObjectId arrowLeft, arrowRight;

    static void describe(eng::ClassBuilder<PanelUpgrade>& c) {
        c.state("profiles", &PanelUpgrade::profiles);
        c.state("coinTab", &PanelUpgrade::coinTab);
        c.state("txtCoin", &PanelUpgrade::txtCoin);
        c.field("btnCLOSE", &PanelUpgrade::btnCLOSE);
        c.field("btnNEXT", &PanelUpgrade::btnNEXT);
        c.field("btnTitle", &PanelUpgrade::btnTitle);
        c.field("btnFreeExp", &PanelUpgrade::btnFreeExp);
        c.field("blademanUI", &PanelUpgrade::blademanUI);
        c.field("pistolmanUI", &PanelUpgrade::pistolmanUI);
        c.field("bombmanUI", &PanelUpgrade::bombmanUI);
        c.field("gunmanUI", &PanelUpgrade::gunmanUI);
        c.field("sawmanUI", &PanelUpgrade::sawmanUI);
        c.field("resetupgradestip", &PanelUpgrade::resetupgradestip);
        c.state("clights", &PanelUpgrade::clights);
        c.state("npages", &PanelUpgrade::npages);
        c.state("upTextEN", &PanelUpgrade::upTextEN);
        c.state("cpage", &PanelUpgrade::cpage);
        c.field("panelWatchVideo", &PanelUpgrade::panelWatchVideo);
        c.field("arrowLeft", &PanelUpgrade::arrowLeft);
        c.field("arrowRight", &PanelUpgrade::arrowRight);
        c.message("refreshView", &PanelUpgrade::refreshView);
        c.message("pageLeft", &PanelUpgrade::pageLeft);
        c.message("pageRight", &PanelUpgrade::pageRight);
        c.message("OnPlusClick", &PanelUpgrade::OnPlusClick);
        c.message("OnExpClick", &PanelUpgrade::OnExpClick);
        c.message("openresetUpgrades", &PanelUpgrade::openresetUpgrades);
        c.message("closeresetUpgrades", &PanelUpgrade::closeresetUpgrades);
        c.message("reset", &PanelUpgrade::reset);
        c.message("resetUpgrades", &PanelUpgrade::resetUpgrades);
        c.message("close", &PanelUpgrade::close);
        c.message("OnOKClick", &PanelUpgrade::OnOKClick);
        c.message("OnNextClick", &PanelUpgrade::OnNextClick);
        c.message("OnTitle", &PanelUpgrade::OnTitle);
        c.message("OnBack", &PanelUpgrade::OnBack);
    }

    // Reloads the five states from the store, finds the counter, shows page cpage, builds the view.
    void onEnable() override;
    // From then on the labels follow every change of language.
    void start() override;

    // Rebuilds the view (initView).
    void refreshView();
    void pageLeft();
    void pageRight();
    // A row's plus control; g is the control itself, and its parent ("sel0" .. "sel2") is the row.
    void OnPlusClick(eng::ObjectId g);
    void OnExpClick();
    void openresetUpgrades();
    void closeresetUpgrades();
    // Asks for the rewarded video whose completion resets the upgrades; the confirmation stays.
    void reset();
    // The reset itself, sent by the service hub when that video completes: every level back to 0,
    // one crystal refunded per level.
    void resetUpgrades();
    // Both hide the shop and flush the store (in either order).
    void close();
    void OnOKClick();
    // On to the next battle (or the same one again after a loss); on the map, the selected night.
    void OnNextClick();
    // Back to the battle scene's start menu.
    void OnTitle();
    // The back key while the shop is the topmost panel: cancels an open confirmation, else closes.
    void OnBack();

    // Each hero's state from the store (default "0_0_0"), parsed as the hub does at start-up.
    void loadPrefs();
    void processState(int no, const std::string& state);
    // "3_0_1" for levels 3, 0, 1.
    static std::string stateText(const core::UpgradeState& levels);

private:
    void initView();
    void setLights();
    void setLight(const core::UpgradeState& levels);
    void plusLights(int no);
    void processNum2String(const core::UpgradeState& levels, int index);
    void showPage(int page);
    void showCoins();
    void flush();
    // The next control (the next label's parent).
    eng::ObjectId nextControl() const;
    eng::ObjectId closeControl() const;
    bool onMap() const;
    const eng::GameObject* findByName(const std::string& name) const;
};

}  // namespace ui
