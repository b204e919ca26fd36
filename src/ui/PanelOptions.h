#pragma once
// The options panel ("PanelOptions"), opened by the settings panel's options button and shown
// over it: sliders for the music and effects volumes (0..100 %) and the UI scale (75..200 %), a
// toggle for pausing the battle when the window loses the focus, the language (the previous and next
// arrows cycle through the ten, shown by their own names) and a close button. Every change is stored
// and applied at once (core::PlayerOptions, core::Languages); the value beside each slider follows
// it, and a new language relabels every panel of the scene at once.
// The back key closes the panel, leaving the settings panel under it.
#include "engine/Behaviour.h"
#include "engine/ClassInfo.h"
#include "engine/ObjectId.h"

namespace ui {

class PanelOptions : public eng::Behaviour {
public:
    static constexpr const char* className = "PanelOptions";

    // The sliders, named "SliderMusic", "SliderSfx", "SliderScale"; the toggle "TogglePause" (on = pause).
    eng::ObjectId sliderMusic, sliderSfx, sliderScale, togglePause;
    // The labels: the header, one per row, the values beside the sliders, the close button. Each may be absent.
    eng::ObjectId txtTitle, txtMusic, txtSfx, txtScale, txtPause;
    eng::ObjectId txtMusicValue, txtSfxValue, txtScaleValue;
    eng::ObjectId txtScaleNote;  // the scale the window allows, when below the chosen one; may be absent
    eng::ObjectId btnClose;
    eng::ObjectId txtLanguage, txtLanguageName;  // the row's caption and the language's own name; may be absent

    static void describe(eng::ClassBuilder<PanelOptions>& c) {
        c.field("sliderMusic", &PanelOptions::sliderMusic);
        c.field("sliderSfx", &PanelOptions::sliderSfx);
        c.field("sliderScale", &PanelOptions::sliderScale);
        c.field("togglePause", &PanelOptions::togglePause);
        c.field("txtTitle", &PanelOptions::txtTitle);
        c.field("txtMusic", &PanelOptions::txtMusic);
        c.field("txtSfx", &PanelOptions::txtSfx);
        c.field("txtScale", &PanelOptions::txtScale);
        c.field("txtPause", &PanelOptions::txtPause);
        c.field("txtMusicValue", &PanelOptions::txtMusicValue);
        c.field("txtSfxValue", &PanelOptions::txtSfxValue);
        c.field("txtScaleValue", &PanelOptions::txtScaleValue);
        c.field("txtScaleNote", &PanelOptions::txtScaleNote);
        c.field("btnClose", &PanelOptions::btnClose);
        c.field("txtLanguage", &PanelOptions::txtLanguage);
        c.field("txtLanguageName", &PanelOptions::txtLanguageName);
        c.message("refreshView", &PanelOptions::refreshView);
        c.message("OnSlide", &PanelOptions::OnSlide);
        c.message("OnToggle", &PanelOptions::OnToggle);
        c.message("OnClick", &PanelOptions::OnClick);
        c.message("OnBack", &PanelOptions::OnBack);
    }

    // Each opening shows the options as they are now.
    void onEnable() override;
    // From then on the labels follow every change of language.
    void start() override;

    // The labels, from the language table, and the controls from the options.
    void refreshView();
    // A slider, told apart by its object's name.
    void OnSlide(eng::ObjectId slider);
    // The focus toggle ("TogglePause").
    void OnToggle(eng::ObjectId toggle);
    // "btnClose" closes; "btnLanguagePrev" and "btnLanguageNext" switch to the previous and the next
    // language (round the list); any other name does nothing.
    void OnClick(eng::ObjectId g);
    void OnBack();
    void update() override;

private:
    void showValues();
    void showScale();
    int shownScale_ = -1;  // the applied scale the label last showed, percent
};

}  // namespace ui
