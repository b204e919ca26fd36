#include "ui/PanelGameOver.h"

#include "core/GameData.h"
#include "core/GameManager.h"
#include "core/Localization.h"
#include "core/Tally.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/UiImage.h"
#include "engine/UiText.h"
#include "engine/World.h"

namespace ui {

int PanelGameOver::bonusOf(bool isWin, int cLevel, int levelPassed) {
    if (!isWin) return 0;
    return cLevel < levelPassed ? kBonusRepeatWin : kBonusFirstWin;
}

void PanelGameOver::start() { init(); }

void PanelGameOver::refreshView() {
    core::GameData& d = core::GameData::getInstance(world());
    showTime();
    setText(txt_totalbuildNum, std::to_string(d.heroBuild));
    setText(txt_totalkilledNum, std::to_string(d.enemyKilled));
    setText(txt_unitscoreNum, std::to_string(d.unitScore));
    d.bestScore = core::Tally::sub(core::Tally::add(d.unitScore, d.otherScore), d.timeelaspe);
    setText(txt_totalscoreNum, std::to_string(d.bestScore));
    core::GameManager::getInstance(world()).submitGameCenter();
    std::string bonus = "x";
    bonus += std::to_string(bonusOf(d.isWin, d.cLevel, d.levelPassed));
    setText(txt_bonusNum, bonus);
}

void PanelGameOver::init() {
    core::GameData& d = core::GameData::getInstance(world());
    findMissing();
    labels();
    core::Localization::follow(*this, &PanelGameOver::labels);

    if (const eng::GameObject* ribbon = world().get(imgRibbon))
        if (auto* image = ribbon->get<eng::UiImage>()) image->image = d.isWin ? kRibbonWin : kRibbonLose;

    // The object starts once per battle (the next battle brings a fresh panel), so this sounds once.
    core::GameManager::getInstance(world()).playSfx(d.isWin ? "victory" : "defeat");

    d.timeScale = static_cast<float>(world().timeScale());
    world().setTimeScale(kBehindTimeScale);
}

void PanelGameOver::labels() {
    const core::GameData& d = core::GameData::getInstance(world());
    setText(txt_title, core::Localization::Get(world(), d.isWin ? "missionAcc" : "missionFail"));
    setText(txt_totalbuild, core::Localization::Get(world(), "totalBuild"));
    setText(txt_timeused, core::Localization::Get(world(), "timeUsed"));
    setText(txt_totalkilled, core::Localization::Get(world(), "totalKilled"));
    setText(txt_unitscore, core::Localization::Get(world(), "unitScore"));
    setText(txt_totalscore, core::Localization::Get(world(), "totalScore"));
    setText(txt_bonus, core::Localization::Get(world(), "bonus"));
    const char* right = d.cLevel < d.totalLevel - 1 ? "btnContinue" : "btnMainMenu";
    if (!d.isWin) right = "btnRetry";
    setText(txt_btnRight, core::Localization::Get(world(), right));
    setText(txt_btnLeft, core::Localization::Get(world(), "btnUpgradeShop"));
    showTime();
}

void PanelGameOver::showTime() {
    const core::GameData& d = core::GameData::getInstance(world());
    setText(txt_timeusedNum, core::Localization::Get(world(), "seconds", {std::to_string(d.timeelaspe)}));
}

void PanelGameOver::OnClick(eng::ObjectId g) {
    const eng::GameObject* o = world().get(g);
    if (!o) return;
    if (o->name() == "btnleft") openShop();
    else if (o->name() == "btnright") leave();
    else if (o->name() == "btnGC") core::GameManager::getInstance(world()).ShowLeaderboard();
}

void PanelGameOver::OnBack() {}

void PanelGameOver::openShop() {
    findMissing();
    if (eng::GameObject* shop = world().get(panelUpgrade)) {
        world().setActive(*shop, true);
        send(panelUpgrade, "refreshView", {}, false);
    }
    if (eng::GameObject* close = world().get(btnUpgradeCLOSE)) world().setActive(*close, true);
}

void PanelGameOver::leave() {
    // A second press in the same frame reaches nothing: the panel is marked for removal below, and a
    // marked object's bindings are not called.
    eng::GameObject* fade = world().findByPath("PanelFade");
    if (!fade) {
        // Without the fade the scene cannot change: keep the panel, so the player is not left on a
        // field with no way on.
        log().warning("game-over panel: no \"PanelFade\" in the scene");
        return;
    }
    world().setActive(*fade, true);

    core::GameData& d = core::GameData::getInstance(world());
    const bool campaignNight = d.cLevel >= 0 && d.cLevel < d.totalLevel;
    int code = kFadeBattleNow;
    if (d.cLevel < d.totalLevel - 1) {
        if (d.isWin) d.cLevel += 1;
    } else if (d.isWin) {
        d.cLevel = 0;
        code = kFadeStartMenu;
    }
    // The reloaded start menu plays the next night after a win (also after replaying a night won
    // before) and the same night after a loss. Endless and test mode leave the choice to it.
    if (code == kFadeBattleNow && campaignNight) d.pickedLevel = d.cLevel;

    send(fade->id(), "returnTitle", eng::Value{code}, true);
    world().remove(objectId());
}

void PanelGameOver::setText(eng::ObjectId id, const std::string& text) {
    const eng::GameObject* o = world().get(id);
    if (eng::UiText* label = o ? o->getInChildren<eng::UiText>(true) : nullptr) label->setText(text);
}

void PanelGameOver::findMissing() {
    const auto fill = [this](eng::ObjectId& field, const char* name) {
        if (world().exists(field)) return;
        if (const eng::GameObject* o = world().findByPath(name)) field = o->id();
    };
    fill(panelUpgrade, "PanelUpgrade");
    fill(btnUpgradeCLOSE, "btnUpgradeCLOSE");
}

}  // namespace ui
