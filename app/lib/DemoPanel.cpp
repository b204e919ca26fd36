/*
 * Each handler changes the panel's state and then calls show(), which rebuilds the whole label
 * from that state.
 */
#include "DemoPanel.h"

#include "engine/GameObject.h"
#include "engine/UiText.h"
#include "engine/UiToggle.h"
#include "engine/World.h"

namespace app {

void DemoPanel::onClick(eng::ObjectId button) {
    ++clicks;
    const eng::GameObject* b = world().get(button);
    // An id that finds no object clears the name, and show() then leaves out the "last" part.
    lastObject = b ? b->name() : "";
    show();
}

void DemoPanel::onPick(int number) {
    ++clicks;
    lastNumber = number;
    show();
}

void DemoPanel::onToggle(eng::ObjectId toggle) {
    const eng::GameObject* t = world().get(toggle);
    const eng::UiToggle* w = t ? t->get<eng::UiToggle>() : nullptr;
    soundOn = w && w->isOn;
    show();
}

void DemoPanel::show() {
    eng::GameObject* o = world().get(label);
    eng::UiText* text = o ? o->get<eng::UiText>() : nullptr;
    if (!text) return;
    std::string s = "Clicks: " + std::to_string(clicks) + (soundOn ? "   sound on" : "   sound off");
    if (!lastObject.empty()) s += "\nlast: " + lastObject;
    // With "Play" and 3 the second line reads "last: Play, number: 3"; without a name the number
    // starts that line itself. Zero counts as no number.
    if (lastNumber != 0) s += (lastObject.empty() ? "\n" : ", ") + std::string("number: ") + std::to_string(lastNumber);
    text->setText(std::move(s));
}

}  // namespace app
