#pragma once
// The battle's top bar ("PanelTopBar"): coins, heroes alive against the population cap, support
// points, support boxes owned and the battle clock; the lock marks of the icons the level has not
// unlocked yet; the game-speed toggle, the in-game menu button and the music and effects mute
// toggles. Enabling it starts a battle afresh: the record's battle fields are reset, the clock
// starts, and the mute toggles take the stored switches. Whatever changes a shown value sends the
// bar "refreshView".
//
// The clock counts whole seconds of game time (it stands still while the game is paused) unless
// the record's isPause is set. Lock marks are only ever hidden, level by level: from 1 the marks
// of "h3", "s1" and the support box, from 2 those of "h4" and "s2", from 3 those of "h5" and "s3";
// endless mode hides all and the gate's bar "enemyhp" with them.
#include <string>

#include "engine/Behaviour.h"
#include "engine/ClassInfo.h"
#include "engine/Math.h"
#include "engine/ObjectId.h"
#include "engine/Routine.h"

namespace battle {

class PanelTopBar : public eng::Behaviour {
public:
    static constexpr const char* className = "PanelTopBar";
    static constexpr double kNormalTimeScale = 1.5;
    static constexpr double kFastTimeScale = 3.0;
    static constexpr double kClockSeconds = 1.0;  // game seconds per clock tick
    // The people count's colour while the heroes alive exceed the cap (after the hero squad).
    static constexpr eng::Color kOverCapColour{0.95f, 0.25f, 0.2f, 1.0f};

    // Objects whose labels show the values (found when the bar is enabled).
    eng::ObjectId textCoin;       // "mainbg/TextCoin"
    eng::ObjectId textPeople;     // "mainbg/TextPeople"
    eng::ObjectId textRage;       // "mainbg/TextRage"
    eng::ObjectId textTime;       // "mainbg/TextTime"
    eng::ObjectId textNsuperbox;  // the first label inside the support-box icon "superBox"
    eng::ObjectId textMenu;       // the first label inside "mainbg/btnGameMenu"
    eng::ObjectId mainBG;         // the child "mainbg", holding the bar's widgets
    eng::ObjectId toggleMusic;    // "mainbg/ToggleMusic": on = music muted
    eng::ObjectId toggleSFX;      // "mainbg/ToggleSfx": on = effects muted
    // Lock marks (scene data): lock1..lock3 over "h3".."h5", lock4..lock6 over "s1".."s3",
    // locksupport over "superBox".
    eng::ObjectId lock1, lock2, lock3, lock4, lock5, lock6;
    eng::ObjectId locksupport;
    eng::ObjectId panelGameMenu;  // the in-game menu (scene data; else the scene's "PanelGameMenu")

    static void describe(eng::ClassBuilder<PanelTopBar>& c);

    void onEnable() override;
    void start() override;
    // The window lost the focus: with the player's focus pause on, the same as the back key.
    void update() override;
    void refreshView();
    void refreshTime();
    // The speed toggle switched: 3 while on, 1.5 while off, kept in the record's timeScale.
    void upSpeed(eng::ObjectId toggle);
    // Pauses the battle behind the in-game menu, keeping the speed to return to.
    void OnClickMainMenu();
    // One of the mute toggles switched ("ToggleMusic" or "ToggleSfx").
    void OnToggleMusic(eng::ObjectId toggle);
    // The back key while no panel is over the bar: in a running battle (time running, neither won
    // nor lost) it opens the in-game menu as the menu button does; otherwise nothing.
    void OnBack();

    // The clock's text for a battle time: minutes and seconds, each at least two digits ("01:15").
    static std::string clockText(int seconds);

private:
    void labels();  // the menu button's label, again after every change of language
    eng::Routine tick();
    void setText(eng::ObjectId label, const std::string& text) const;

    eng::Color peopleColour_{1, 1, 1, 1};  // the people label's own colour, shown up to the cap
};

}  // namespace battle
