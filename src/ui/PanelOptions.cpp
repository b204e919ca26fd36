/*
 * Shows the player's options and passes changes on, while the values themselves stay in
 * core::PlayerOptions and core::Languages. A moved slider is written there and then read back by
 * showValues(), which sets the controls without calling their handlers, so showing a value never
 * counts as a new change. Labels are redone by refreshView() at each opening and, once start() has
 * run, at each change of language. update() watches only the UI scale that fits the window.
 */
#include "ui/PanelOptions.h"

#include <cmath>
#include <string>

#include "core/Languages.h"
#include "core/Localization.h"
#include "core/PlayerOptions.h"
#include "engine/GameObject.h"
#include "engine/UiSlider.h"
#include "engine/UiToggle.h"
#include "engine/World.h"
#include "ui/PanelHelpers.h"

namespace ui {

namespace {

// Null both for a missing object and for one without a slider, so callers need a single test.
eng::UiSlider* sliderOf(const eng::World& world, eng::ObjectId id) {
    const eng::GameObject* o = world.get(id);
    return o ? o->get<eng::UiSlider>() : nullptr;
}

std::string percent(int v) { return std::to_string(v) + " %"; }

}  // namespace

void PanelOptions::onEnable() { refreshView(); }

// Because of this subscription OnClick() only has to select a language; the relabelling follows
// from it.
void PanelOptions::start() { core::Localization::follow(*this, &PanelOptions::refreshView); }

void PanelOptions::refreshView() {
    using core::Localization;
    const eng::World& w = world();
    panels::setLabel(w, txtTitle, Localization::Get(world(), "options"));
    panels::setLabel(w, txtMusic, Localization::Get(world(), "optMusicVolume"));
    panels::setLabel(w, txtSfx, Localization::Get(world(), "optSfxVolume"));
    panels::setLabel(w, txtScale, Localization::Get(world(), "optUiScale"));
    panels::setLabel(w, txtPause, Localization::Get(world(), "optPauseOnFocusLoss"));
    panels::setLabel(w, btnClose, Localization::Get(world(), "btnClose"));
    panels::setLabel(w, txtLanguage, Localization::Get(world(), "optLanguage"));
    const int language = core::Languages::current(w);
    // The name comes from the language list, not the text table, so it reads the same whichever
    // language is active.
    panels::setLabel(w, txtLanguageName, core::Languages::all()[static_cast<std::size_t>(language)].name);
    showValues();
}

// Reads back what PlayerOptions holds, so after a slide the panel shows the value kept there, in
// whole percent, and not the raw slider position.
void PanelOptions::showValues() {
    const core::PlayerOptions::Values& v = core::PlayerOptions::of(world()).current();
    const eng::World& w = world();
    // Shown without telling the handlers: nothing changed.
    if (eng::UiSlider* s = sliderOf(w, sliderMusic)) s->setValue(static_cast<float>(v.musicVolume), false);
    if (eng::UiSlider* s = sliderOf(w, sliderSfx)) s->setValue(static_cast<float>(v.sfxVolume), false);
    if (eng::UiSlider* s = sliderOf(w, sliderScale)) s->setValue(static_cast<float>(v.uiScale), false);
    if (const eng::GameObject* o = w.get(togglePause))
        if (auto* t = o->get<eng::UiToggle>()) t->setIsOn(v.pauseOnFocusLoss, false);
    panels::setLabel(w, txtMusicValue, percent(v.musicVolume));
    panels::setLabel(w, txtSfxValue, percent(v.sfxVolume));
    showScale();
}

// The scale label also says when the window holds the UI smaller than chosen, so the slider never
// shows a size the screen does not get.
void PanelOptions::showScale() {
    const core::PlayerOptions& options = core::PlayerOptions::of(world());
    const int chosen = options.current().uiScale;
    const int applied = options.appliedUiScale();
    // Remembered so that update() rewrites the labels only when the applied scale changes. With
    // 150 chosen and 120 applied, the value reads "150 %" and the note is given "120 %"; when both
    // are equal the note is emptied.
    shownScale_ = applied;
    panels::setLabel(world(), txtScaleValue, percent(chosen));
    panels::setLabel(world(), txtScaleNote,
                     applied < chosen ? core::Localization::Get(world(), "optScaleFits", {percent(applied)}) : std::string());
}

// Compares the applied scale alone; a newly chosen one is shown by OnSlide() through showValues().
void PanelOptions::update() {
    // The window may change size while the panel shows, and with it the scale that fits.
    if (core::PlayerOptions::of(world()).appliedUiScale() != shownScale_) showScale();
}

void PanelOptions::OnSlide(eng::ObjectId slider) {
    const eng::UiSlider* s = sliderOf(world(), slider);
    if (!s) return;
    // Rounded to the nearest whole percent, since a plain cast would turn 79.9 into 79.
    const int value = static_cast<int>(std::lround(s->value));
    const std::string name = panels::nameOf(world(), slider);
    core::PlayerOptions& options = core::PlayerOptions::of(world());
    if (name == "SliderMusic") options.setMusicVolume(value);
    else if (name == "SliderSfx") options.setSfxVolume(value);
    else if (name == "SliderScale") options.setUiScale(value);
    else return;
    showValues();
}

// Needs no showValues() afterwards: the toggle already shows its new state, and no label depends
// on it.
void PanelOptions::OnToggle(eng::ObjectId toggle) {
    const eng::GameObject* o = world().get(toggle);
    const eng::UiToggle* t = o ? o->get<eng::UiToggle>() : nullptr;
    if (t && o->name() == "TogglePause") core::PlayerOptions::of(world()).setPauseOnFocusLoss(t->isOn);
}

void PanelOptions::OnClick(eng::ObjectId g) {
    const std::string name = panels::nameOf(world(), g);
    if (name == "btnClose") {
        OnBack();
    } else if (name == "btnLanguagePrev" || name == "btnLanguageNext") {
        const int n = core::Languages::kCount;
        // Back is n - 1 steps forward, because % keeps the sign of a negative number in C++ and
        // the index must not fall below 0. With ten languages, previous from 0 gives 9 % 10 = 9
        // and from 3 gives 12 % 10 = 2; next from 9 gives 0.
        const int step = name == "btnLanguageNext" ? 1 : n - 1;
        core::Languages::select(world(), (core::Languages::current(world()) + step) % n);
    }
}

// Deactivates the panel's own object, so the next opening runs onEnable() and reads the options
// afresh.
void PanelOptions::OnBack() { panels::show(world(), gameObject().id(), false); }

}  // namespace ui
