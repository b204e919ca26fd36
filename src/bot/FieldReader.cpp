/*
 * Turns the world's objects and the game record into the plain Field the policies decide from.
 * look copies the counters, then finds icons by path, the house, gate and tank by name, and units
 * by tag and name. What isn't found keeps the Field's default. Only the tank's last place is
 * carried from one look to the next, so one reader should serve one battle's looks in order.
 */
#include "bot/FieldReader.h"

#include <charconv>
#include <string_view>

#include "core/GameData.h"
#include "engine/GameObject.h"
#include "engine/UiImage.h"
#include "engine/UiText.h"
#include "engine/World.h"

namespace bot {

namespace {

constexpr const char* kIcons[] = {"h1", "h2", "h3", "h4", "h5", "s1", "s2", "s3", "superBox"};
constexpr std::string_view kCloneMark = "(Clone)";
constexpr std::string_view kHeroPrefix = "new_";

int number(const std::string& text) {
    int n = 0;
    // Reads leading digits and ignores what follows, so "120x" gives 120; empty text, a leading
    // letter or a number too large for int gives 0.
    const auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
    return ec == std::errc() ? n : 0;
}

bool showing(const eng::World& w, const char* path) {
    const eng::GameObject* o = w.findByPath(path);
    return o && o->activeInHierarchy();
}

IconView readIcon(const eng::World& w, const eng::GameObject& icon) {
    IconView v;
    v.name = icon.name();
    for (eng::ObjectId id : icon.children()) {
        const eng::GameObject* c = w.get(id);
        if (!c) continue;
        // A prefix test: any active child whose name begins with "lock" marks the icon as locked.
        if (c->name().rfind("lock", 0) == 0 && c->activeInHierarchy()) v.locked = true;
        if (c->name() == "price")
            if (const auto* t = c->get<eng::UiText>()) v.price = number(t->text);
        // Ready needs a fill of exactly 0; an icon without such a mask keeps the default, ready.
        if (c->name() == "iconmask")
            if (const auto* m = c->get<eng::UiImage>()) v.ready = m->fillAmount == 0.0f;
    }
    if (const auto* own = icon.get<eng::UiImage>()) v.affordable = own->color.a == 1.0f;
    return v;
}

}  // namespace

std::string FieldReader::kindOf(const std::string& objectName) {
    std::string_view n = objectName;
    if (n.size() >= kCloneMark.size() && n.substr(n.size() - kCloneMark.size()) == kCloneMark) n.remove_suffix(kCloneMark.size());
    return std::string(n);
}

Field FieldReader::look(const eng::World& w) {
    Field f;
    const core::GameData& d = core::GameData::getInstance(w);
    f.coins = d.coin;
    f.points = d.rage;
    f.boxes = d.nSuperBox;
    f.population = d.nPeople;
    f.cap = d.people;
    f.battleOver = d.isWin || d.isFail;

    // Inactive icons are left out altogether, so Field::icon returns null for them and no policy
    // can choose them.
    for (const char* name : kIcons)
        if (const eng::GameObject* icon = w.findByPath(std::string("Icons/") + name); icon && icon->activeInHierarchy())
            f.icons.push_back(readIcon(w, *icon));

    if (const eng::GameObject* house = w.find("basement")) f.houseX = house->position().x;
    if (const eng::GameObject* gate = w.find("gate")) f.gateX = gate->position().x;
    for (eng::ObjectId id : w.findWithTag("Player"))
        if (const eng::GameObject* o = w.get(id); o && o->name().rfind(kHeroPrefix, 0) == 0)
            f.heroes.push_back({kindOf(o->name()), o->position().x});
    for (eng::ObjectId id : w.findWithTag("enemy"))
        if (const eng::GameObject* o = w.get(id); o && o->name() != kindOf(o->name()))
            f.zombies.push_back({kindOf(o->name()), o->position().x});

    if (const eng::GameObject* tank = w.find("tank")) {
        const float x = tank->position().x;
        // The first sighting has nothing to compare with and never counts as driving. After that
        // any change in x does, so tankX_ must be updated only after this test.
        f.tankDriving = seenTank_ && x != tankX_;
        f.tankX = x;
        f.tankY = tank->position().y;
        seenTank_ = true;
        tankX_ = x;
    }
    f.tutorialShowing = showing(w, "PanelTutor");
    f.boxPanelShowing = showing(w, "PanelConfirmSupport");
    return f;
}

}  // namespace bot
