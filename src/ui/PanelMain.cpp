/*
 * Runs the title screen by handing each request on: buttons are told apart by their object's name
 * and lead to the fade, the shop, the browser or the leaderboard, and the mute toggles go to
 * core::MuteSwitch. start() loads the record before it shows anything from it, and finds the fade
 * that both starting and quitting depend on. Without a fade those two requests do nothing. The
 * quit button and the back key share askQuit().
 */
#include "ui/PanelMain.h"

#include "core/Const.h"
#include "core/GameData.h"
#include "core/GameManager.h"
#include "core/Languages.h"
#include "core/Localization.h"
#include "core/MuteSwitch.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/UiText.h"
#include "engine/UiToggle.h"
#include "engine/World.h"
#include "ui/PanelHelpers.h"

namespace ui {

// Without a platform there is no store to read, and the result is empty just as for a refused
// address, so callers need only test for empty.
std::string PanelMain::storedMoreGamesUrl() const {
    const plat::Platform* platform = core::GameManager::configuredPlatform(world());
    return platform ? moreGamesUrl(platform->store.getString(core::Const::kMoreGamesUrlKey, "")) : "";
}

std::string PanelMain::moreGamesUrl(const std::string& stored) {
    if (stored.empty() || stored.size() > kMaxUrlLength) return {};
    const bool web = stored.rfind("https://", 0) == 0 || stored.rfind("http://", 0) == 0;
    if (!web) return {};
    // The bytes are read as unsigned, so those of 0x80 and above pass; as negative signed values
    // they would fall under the 0x20 limit and be refused.
    for (const unsigned char c : stored)
        if (c <= 0x20 || c == 0x7f) return {};
    return stored;
}

void PanelMain::start() {
    core::GameManager::getInstance(world());  // the stored progress and mute switches are in the record from here on
    const core::GameData& data = core::GameData::getInstance(world());
    // A battle left paused (its menu stops time) would hold the fade to the map forever.
    if (world().timeScale() <= 0) world().setTimeScale(kMenuTimeScale);

    // The handles here are the label objects, not the buttons, and the second argument is a key of
    // the language table.
    setLabel(btnStart, "btnStart");
    setLabel(btnMore, "btnMore");
    setLabel(btnReview, "btnReview");
    setLabel(btnQuit, "btnQuit");
    setLabel(btnGC, "btnLeaderboard");
    setLabel(btnShop, "Shop");
    setLabel(titleCN, "titleTagline");
    if (const eng::GameObject* o = world().get(txtLanguages))
        if (eng::UiText* t = o->getInChildren<eng::UiText>(true)) t->setText(core::Languages::ownNames(" · "));
    if (const eng::GameObject* fade = world().find("PanelFade")) panelFade = fade->id();
    panels::showMuteSwitches(world(), toggleMusic, toggleSFX);
    // The boxes owned, on the shop's button; the shop keeps it up to date once it has opened.
    if (const eng::GameObject* box = world().find("superBox"))
        if (eng::UiText* count = box->getInChildren<eng::UiText>(true)) {
            // Gives "x3" for three boxes.
            std::string owned(1, 'x');
            owned += std::to_string(data.nSuperBox);
            count->setText(owned);
        }

    // Hides the button itself (btnMoreButton), as btnMore is only its label.
    if (storedMoreGamesUrl().empty())
        if (eng::GameObject* more = world().get(btnMoreButton)) world().setActive(*more, false);
}

// Unlike panels::setLabel(), this takes a key and looks the text up. A missing object or one
// without a text is skipped.
void PanelMain::setLabel(eng::ObjectId label, const std::string& key) {
    const eng::GameObject* o = world().get(label);
    if (eng::UiText* t = o ? o->getInChildren<eng::UiText>(true) : nullptr) t->setText(core::Localization::Get(world(), key));
}

void PanelMain::OnClick(eng::ObjectId g) {
    const eng::GameObject* o = world().get(g);
    if (!o) return;
    const std::string& name = o->name();
    if (name == "btnStart") {
        if (world().exists(panelFade)) send(panelFade, "returnTitle", 2);
    } else if (name == "btnMore") {
        // Read again: the setting may have changed since the screen opened.
        const std::string url = storedMoreGamesUrl();
        // A non-empty url proves that a platform was found, so the branches after the empty test
        // use the pointer without checking it again.
        const plat::Platform* platform = core::GameManager::configuredPlatform(world());
        if (url.empty()) {
            log().warning("title: the more-games address is not set or not a web address");
        } else if (platform->openUrl) {
            // openUrl may be unset in a run without a browser, hence the test before the call; its
            // result tells whether the address could be opened.
            if (!platform->openUrl(url)) log().warning("title: the browser could not open " + url);
        } else {
            log().info("title: more games at " + url + " (no browser in this run)");
        }
    } else if (name == "btnShop") {
        if (eng::GameObject* shop = world().get(panelShop)) world().setActive(*shop, true);
    } else if (name == "btnQuit") {
        askQuit();
    } else if (name == "btnGC") {
        core::GameManager::getInstance(world()).ShowLeaderboard();
    }
}

// isOn is passed on as it stands, because on means muted here as in showMuteSwitches(). An object
// without a toggle, or with another name, changes nothing.
void PanelMain::OnToggle(eng::ObjectId toggle) {
    const eng::GameObject* o = world().get(toggle);
    const eng::UiToggle* t = panels::toggleOf(world(), toggle);
    if (!o || !t) return;
    if (o->name() == "ToggleMusic")
        core::MuteSwitch::setMusic(world(), t->isOn, "bgsound");
    else if (o->name() == "ToggleSfx")
        core::MuteSwitch::setEffects(world(), t->isOn);
}

void PanelMain::OnBack() { askQuit(); }

// The fade's exit panel is the question; it is found even before the fade starts.
void PanelMain::askQuit() {
    // Nothing quits here: the fade is only sent the question.
    if (world().exists(panelFade)) send(panelFade, "exit", {}, false);
}

}  // namespace ui
