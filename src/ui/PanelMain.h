#pragma once
// The title screen ("MainMenu"): the game's name over the field at dusk, start (to the campaign
// map through the fade), the support-box shop (with the boxes owned on its button, in the object
// "superBox"), more games (the address is the setting "moreGamesUrl"; without a valid http or https
// address the button is left out), quit (asks first, as the back key does here), the leaderboard
// ("btnGC": the social service's leaderboard screen while the player is signed in) and the two
// mute toggles (on = muted).
//
// The review button is not on this screen: reviewing leads nowhere on the desktop. OnClick still
// dispatches on every name, and does nothing for the ones it cannot serve.
#include <string>

#include "engine/Behaviour.h"
#include "engine/ClassInfo.h"
#include "engine/ObjectId.h"

namespace ui {

class PanelMain : public eng::Behaviour {
public:
    static constexpr const char* className = "PanelMain";
    // The speed the title screen runs at when it finds the game stopped, so that its fade can run.
    static constexpr double kMenuTimeScale = 1.5;
    // Longest more-games address taken from the settings.
    static constexpr std::size_t kMaxUrlLength = 2048;

    // The labels of the start, more-games and review buttons (objects holding a UiText; may be absent).
    eng::ObjectId btnStart, btnMore, btnReview;
    eng::ObjectId titleEN;  // the game's name, drawn
    eng::ObjectId titleCN;  // the line under the name (its label takes the text of "titleTagline")
    eng::ObjectId txtLanguages;  // the line that names the languages the game speaks, each by its own name; may be absent
    eng::ObjectId toggleMusic, toggleSFX;
    eng::ObjectId panelFade;  // "PanelFade", found at start
    eng::ObjectId panelShop;  // the support-box shop ("PanelBuy")
    eng::ObjectId btnMoreButton;  // the more-games button itself, left out without an address
    eng::ObjectId btnQuit;        // the label of the quit button (may be absent)
    eng::ObjectId btnGC;          // the label of the leaderboard button (may be absent)
    eng::ObjectId btnShop;        // the label of the shop button (may be absent)

    static void describe(eng::ClassBuilder<PanelMain>& c) {
        c.field("btnStart", &PanelMain::btnStart);
        c.field("btnMore", &PanelMain::btnMore);
        c.field("btnReview", &PanelMain::btnReview);
        c.field("titleCN", &PanelMain::titleCN);
        c.field("txtLanguages", &PanelMain::txtLanguages);
        c.field("titleEN", &PanelMain::titleEN);
        c.field("toggleMusic", &PanelMain::toggleMusic);
        c.field("toggleSFX", &PanelMain::toggleSFX);
        c.field("panelShop", &PanelMain::panelShop);
        c.field("btnMoreButton", &PanelMain::btnMoreButton);
        c.field("btnQuit", &PanelMain::btnQuit);
        c.field("btnGC", &PanelMain::btnGC);
        c.field("btnShop", &PanelMain::btnShop);
        c.state("panelFade", &PanelMain::panelFade);
        c.message("OnClick", &PanelMain::OnClick);
        c.message("OnToggle", &PanelMain::OnToggle);
        c.message("OnBack", &PanelMain::OnBack);
    }

    void start() override;

    // The buttons, told apart by the name of their object g: "btnStart", "btnMore", "btnShop",
    // "btnQuit", "btnGC"; "btnReview" and any other name do nothing.
    void OnClick(eng::ObjectId g);
    // "ToggleMusic" and "ToggleSfx": the state goes to the record and the settings store (flushed
    // at the next change of scene or at exit); muting stops the music or the effects, unmuting the
    // music asks for the title music "bgsound".
    void OnToggle(eng::ObjectId toggle);
    // The back key on the title screen asks before quitting.
    void OnBack();

    // The more-games address from the settings when it is one to hand to a browser: http or https,
    // no spaces or control characters, at most kMaxUrlLength long; empty otherwise.
    static std::string moreGamesUrl(const std::string& stored);
    // The settings' more-games address, checked as above; empty without one or without a platform.
    std::string storedMoreGamesUrl() const;

private:
    void setLabel(eng::ObjectId label, const std::string& key);
    void askQuit();
};

}  // namespace ui
