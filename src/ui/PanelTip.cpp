#include "ui/PanelTip.h"

#include "core/GameData.h"
#include "core/Localization.h"
#include "core/musicScript.h"
#include "engine/GameObject.h"
#include "engine/UiImage.h"
#include "engine/UiText.h"
#include "engine/World.h"

namespace ui {

namespace {

eng::UiText* textOf(const eng::World& world, eng::ObjectId id) {
    const eng::GameObject* o = world.get(id);
    return o ? o->get<eng::UiText>() : nullptr;
}

eng::UiImage* imageOf(const eng::World& world, eng::ObjectId id) {
    const eng::GameObject* o = world.get(id);
    return o ? o->get<eng::UiImage>() : nullptr;
}

}  // namespace

void PanelTip::showLevel() {
    show(core::Localization::Get(world(), "levelname" + std::to_string(core::GameData::getInstance(world()).cLevel)));
}

void PanelTip::PeopleReachLimit() { show(core::Localization::Get(world(), "populationExceed")); }

void PanelTip::notUnlocked(int clv) { show(core::Localization::Get(world(), "willUnlock", {std::to_string(clv)})); }

void PanelTip::show(const std::string& text) {
    const auto* label = gameObject().getInChildren<eng::UiText>(true);
    mytext = label ? label->objectId() : eng::ObjectId{};
    image = gameObject().get<eng::UiImage>() ? gameObject().id() : eng::ObjectId{};
    eng::UiText* t = textOf(world(), mytext);
    if (t) t->setText(text);
    const eng::Color opaque{1, 1, 1, 1};
    if (eng::UiImage* img = imageOf(world(), image)) img->color = opaque;
    if (t) t->color = opaque;
    isFadeOut = true;
}

void PanelTip::OnBack() {
    isFadeOut = false;
    world().setActive(gameObject(), false);
    // The tip is a notice, not a place to stay: the same press goes on to what lies under it (the
    // battle's pause, say), so that a player never presses twice because a notice was showing.
    if (eng::GameObject* under = core::musicScript::topmostBackHandler(world()))
        send(under->id(), core::musicScript::kBackMessage, {}, false);
}

void PanelTip::update() {
    if (!isFadeOut) return;
    eng::UiImage* img = imageOf(world(), image);
    eng::UiText* t = textOf(world(), mytext);
    // Without its bubble the label keeps the fade's alpha itself.
    const float alpha = (img ? img->color.a : t ? t->color.a : 0.0f) - kFadePerFrame;
    const eng::Color faded{1, 1, 1, alpha};
    if (img) img->color = faded;
    if (t) t->color = faded;
    if (alpha <= 0) {
        isFadeOut = false;
        world().setActive(gameObject(), false);
    }
}

}  // namespace ui
