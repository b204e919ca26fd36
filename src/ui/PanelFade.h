#pragma once
// The fade that carries every change of scene. A panel sends it "returnTitle" with a fade code; the
// fade silences the effects, darkens the screen with its own full-screen black image by 0.02 of
// alpha per physics step (so it follows the time scale and stands still while the game is paused),
// and once black (the 51st step: fifty single-precision additions of 0.02 stay just below 1) resets
// the record's battle fields and loads the scene of the code:
//   -1 "Game" (its start menu shows), in the background
//    1 "MainMenu", in the background
//    2 "LevelMenu", in the background
//    3 "Game", at once; its start menu starts the battle without showing itself
//   any other code loads nothing and the screen stays black.
// The code outlives the scene (`returnType`, kept in the game session), which is how the battle scene
// tells a fresh start from a continue or a retry. A new scene starts with its own fade idle: there is no lightening after a load.
//
// While the image shows it keeps presses from everything under it, so that nothing is pressed
// half-way through a change of scene.
#include "engine/Behaviour.h"
#include "engine/ClassInfo.h"
#include "engine/ObjectId.h"

namespace ui {

class PanelFade : public eng::Behaviour {
public:
    static constexpr const char* className = "PanelFade";
    static constexpr float kAlphaPerStep = 0.02f;

    // The last fade code received in the game of `world` (kept in its session); -100 at program
    // start. Throws std::logic_error when the world has no session.
    static int& returnType(const eng::World& world);

    eng::ObjectId image;        // this object, whose UiImage is the black cover; taken at start
    eng::ObjectId panelExit;    // shown by exit(); else the scene's "PanelExit"; may be absent
    eng::ObjectId panelTutor;   // held for the scene
    eng::ObjectId panelTip;     // held for the scene
    bool isFadeIn = false;      // darkening
    bool isFadeOut = false;     // lightening

    static void describe(eng::ClassBuilder<PanelFade>& c) {
        c.field("panelExit", &PanelFade::panelExit);
        c.field("panelTutor", &PanelFade::panelTutor);
        c.field("panelTip", &PanelFade::panelTip);
        c.state("image", &PanelFade::image);
        c.state("isFadeIn", &PanelFade::isFadeIn);
        c.state("isFadeOut", &PanelFade::isFadeOut);
        c.state("alpha", &PanelFade::alpha_);
        c.message("returnTitle", &PanelFade::returnTitle);
        c.message("fadeIn", &PanelFade::fadeIn);
        c.message("fadeOut", &PanelFade::fadeOut);
        c.message("exit", &PanelFade::exit);
    }

    // Takes the image and switches it off when the object first becomes active, before any message
    // can reach it: a fade asked for in the scene's first frame is not undone by a later start.
    void awake() override;
    void fixedUpdate() override;

    // Starts the change of scene to the scene of fade code cType.
    void returnTitle(int cType);
    // Darkening from transparent black.
    void fadeIn();
    // Lightening from opaque black.
    void fadeOut();
    // Shows panelExit.
    void exit();

    // The scene a fade code loads, and whether in the background; null name for none.
    struct Target {
        const char* scene;
        bool background;
    };
    static Target targetOf(int code);

private:
    void setAlpha(float a);
    float currentAlpha() const;
    void showImage(bool on);
    void loadTarget();

    float alpha_ = 0;  // the cover's alpha, as read back from the image
};

}  // namespace ui
