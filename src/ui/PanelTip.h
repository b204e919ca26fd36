#pragma once
// The one-line tip over the battle: the night's name when a battle starts, the hero limit, and the
// night on which a locked control becomes available. Every show is opaque and starts a fade that
// takes the alpha down by 0.01 per frame (frames, not game time, so it fades while the game is
// paused too): 101 frames from opaque, then the tip hides itself. A show during a fade starts again
// from opaque with the new text.
//
// Senders activate the tip object first: an inactive object receives no messages.
#include <string>

#include "engine/Behaviour.h"
#include "engine/ClassInfo.h"
#include "engine/ObjectId.h"

namespace ui {

class PanelTip : public eng::Behaviour {
public:
    static constexpr const char* className = "PanelTip";
    // Alpha lost per frame of the fade.
    static constexpr float kFadePerFrame = 0.01f;

    eng::ObjectId mytext;  // the object of the first text label on or inside the tip, taken on every show
    eng::ObjectId image;   // the tip object itself, whose UiImage is the bubble, taken on every show
    bool isFadeOut = false;

    static void describe(eng::ClassBuilder<PanelTip>& c) {
        c.state("mytext", &PanelTip::mytext);
        c.state("image", &PanelTip::image);
        c.state("isFadeOut", &PanelTip::isFadeOut);
        c.message("showLevel", &PanelTip::showLevel);
        c.message("PeopleReachLimit", &PanelTip::PeopleReachLimit);
        c.message("notUnlocked", &PanelTip::notUnlocked);
        c.message("OnBack", &PanelTip::OnBack);
    }

    // The name of the level in play: the text of "levelname" followed by the level code.
    void showLevel();
    // The hero limit is reached: the text of "populationExceed".
    void PeopleReachLimit();
    // A control that comes with level clv: the text of "willUnlock", a space, clv.
    void notUnlocked(int clv);

    // The back key while the tip is the topmost panel: the tip goes at once, and the key goes on to
    // the topmost panel under it.
    void OnBack();

    void update() override;

private:
    void show(const std::string& text);
};

}  // namespace ui
