#include "combat/Basement.h"

#include "core/GameData.h"
#include "core/GameManager.h"
#include "core/Localization.h"
#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Sprite.h"
#include "engine/UiImage.h"
#include "engine/UiText.h"
#include "engine/World.h"

namespace combat {

namespace {

using eng::idOf;

template <class T>
T* componentOf(const eng::World& world, eng::ObjectId id) {
    const eng::GameObject* o = world.get(id);
    return o ? o->get<T>() : nullptr;
}

}  // namespace

void Basement::describe(eng::ClassBuilder<Basement>& c) {
    c.state("hp", &Basement::hp);
    c.state("originHP", &Basement::originHP);
    c.state("canWhite", &Basement::canWhite);
    c.message("hurt", &Basement::hurt);
}

void Basement::start() {
    hp = originHP;
    eng::GameObject* container = world().find("househp");
    houseHpContainer = idOf(container);
    houseHp = idOf(world().find("househppbr"));
    sp = objectId();
    sp2 = idOf(gameObject().child("cover"));
    labels();
    core::Localization::follow(*this, &Basement::labels);
}

void Basement::labels() {
    if (eng::GameObject* container = world().get(houseHpContainer))
        if (eng::GameObject* label = container->child("Text"))
            if (auto* text = label->get<eng::UiText>()) text->setText(core::Localization::Get(world(), "Base"));
}

void Basement::fixedUpdate() {
    if (canWhite <= 0) return;
    const eng::Color tint = canWhite % 2 == 0 ? eng::Color{0.5f, 0.5f, 0.5f, 1} : eng::Color{1, 1, 1, 1};
    if (auto* own = componentOf<eng::Sprite>(world(), sp)) {
        own->color = tint;
        if (auto* cover = componentOf<eng::Sprite>(world(), sp2)) cover->color = own->color;
    }
    --canWhite;
}

void Basement::hurt(int damage) {
    // A house already blown up in this frame hears no more blows (the engine delivers nothing to an
    // object marked for removal), so it falls once.
    if (damage == 0 || core::GameData::getInstance(world()).isLock) return;
    hp -= damage;
    if (auto* bar = componentOf<eng::UiImage>(world(), houseHp))
        bar->setFillAmount(static_cast<float>(hp) / static_cast<float>(originHP));
    canWhite = kFlickerSteps;
    if (hp <= 1) {
        explodeme();
        if (const eng::GameObject* main = world().find("GameMain")) world().send(main->id(), "gameFailed");
    }
}

void Basement::explodeme() {
    eng::World& w = world();
    w.setTimeScale(kFallTimeScale);
    const eng::Vec3 where = gameObject().position();
    // The debris may ride along under the house (or sit under an inactive holder) until it is
    // needed: it leaves its parent before the house goes, so that it is not removed with it.
    eng::GameObject* debris = w.find("housedestroy");
    if (!debris) debris = w.findByPath("housedestroy");
    const eng::ObjectId debrisId = idOf(debris);
    if (debris) {
        debris->setPosition(where);
        w.setParent(*debris, {});
    }
    w.remove(objectId());
    core::GameManager::getInstance(world()).playSfx("explosion");
    if (eng::GameObject* container = w.get(houseHpContainer)) container->setActive(false);
    debris = w.get(debrisId);
    if (!debris) return;
    if (!debris->activeSelf()) debris->setActive(true);
    for (const auto& c : debris->components())
        if (auto* b = dynamic_cast<eng::Behaviour*>(c.get()); b && b->typeName() == "houseCrisp") b->setEnabled(true);
}

}  // namespace combat
