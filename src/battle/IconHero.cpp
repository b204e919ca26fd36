#include "battle/IconHero.h"

#include "battle/TestGenerator.h"
#include "core/GameData.h"
#include "core/Tally.h"
#include "engine/GameObject.h"
#include "engine/UiImage.h"
#include "engine/UiText.h"
#include "engine/World.h"

namespace battle {

namespace {

using Pays = IconHero::Pays;

// The icons that hire no hero; the hero icons' rows are their kinds' in the unit table.
const IconHero::Kind kSupportKinds[] = {
    {"s1", 0, 1, Pays::rage, 1500, 1.0f / 2100.0f, 1500},
    {"s2", 0, 2, Pays::rage, 2000, 1.0f / 1800.0f, 2000},
    {"s3", 0, 3, Pays::rage, 1000, 0.0005f, 1000},
    {"superBox", 0, 1, Pays::nothing, 0, 0.02f, 1000},
};

// The hero squad: ten blademen spread ahead of the spawn point, five pistolmen behind it.
constexpr int kSquadBlademen = 10;
constexpr float kBlademanSpacing = 0.1f;
constexpr int kSquadPistolmen = 5;
constexpr float kPistolmanStart = -1.0f;
constexpr float kPistolmanSpacing = 0.05f;
constexpr int kSquadBlademan = TestGenerator::kSquadBlademan;
constexpr int kSquadPistolman = TestGenerator::kSquadPistolman;

// The child that draws the icon's portrait; it fades with the icon's own image.
constexpr const char* kPortrait = "portrait";
// The child whose label shows the price.
constexpr const char* kPrice = "price";

using eng::idOf;

int balanceFor(const eng::World& world, Pays pays) {
    const core::GameData& d = core::GameData::getInstance(world);
    return pays == Pays::coin ? d.coin : pays == Pays::rage ? d.rage : 0;
}

}  // namespace

const IconHero::Kind* IconHero::kindOf(const std::string& iconName) {
    for (const Kind& k : kSupportKinds)
        if (iconName == k.name) return &k;
    return nullptr;
}

std::optional<IconHero::Kind> IconHero::kindOf(const combat::UnitTable& units, const std::string& iconName) {
    if (const combat::HeroKind* hero = units.heroByIcon(iconName)) {
        const combat::HireFigures& h = hero->hire;
        return Kind{h.icon, h.heroType, h.unlockLevel, Pays::coin, h.cost, h.coolDown, h.score};
    }
    if (const Kind* k = kindOf(iconName)) return *k;
    return std::nullopt;
}

bool IconHero::isUnlocked(const Kind& k, int level) {
    return k.unlockLevel == kAlways || level == kEndlessLevel || level >= k.unlockLevel;
}

void IconHero::describe(eng::ClassBuilder<IconHero>& c) {
    c.state("mask", &IconHero::mask);
    c.state("maskImage", &IconHero::maskImage);
    c.state("clearMask", &IconHero::clearMask);
    c.state("cooltime", &IconHero::cooltime);
    c.state("img", &IconHero::img);
    c.field("panelTip", &IconHero::panelTip);
    c.state("PanelTopBar", &IconHero::PanelTopBar);
    c.state("generator", &IconHero::generator);
    c.field("PanelConfirmSupport", &IconHero::PanelConfirmSupport);
    c.message("touchme", &IconHero::touchme);
}

const std::optional<IconHero::Kind>& IconHero::kind() const {
    const std::string& name = gameObject().name();
    if (!kindKnown_ || name != kindFor_) {
        kind_ = kindOf(*units_, name);
        kindFor_ = name;
        kindKnown_ = true;
    }
    return kind_;
}

eng::UiImage* IconHero::maskOf() const {
    const eng::GameObject* o = world().get(maskImage);
    return o ? o->get<eng::UiImage>() : nullptr;
}

eng::UiImage* IconHero::imageOf() const {
    const eng::GameObject* o = world().get(img);
    return o ? o->get<eng::UiImage>() : nullptr;
}

TestGenerator* IconHero::battleController() const {
    const eng::GameObject* o = world().get(generator);
    return o ? o->get<TestGenerator>() : nullptr;
}

void IconHero::start() {
    PanelTopBar = idOf(world().find("PanelTopBar"));
    mask = idOf(gameObject().child("iconmask"));
    maskImage = mask;
    generator = idOf(world().find("GameMain"));
    img = objectId();
    // Panels wait hidden until needed, so these searches include inactive objects.
    if (!world().exists(panelTip)) panelTip = idOf(world().findByPath("PanelTip"));
    if (!world().exists(PanelConfirmSupport)) PanelConfirmSupport = idOf(world().findByPath("PanelConfirmSupport"));

    if (eng::UiImage* m = maskOf()) m->setFillAmount(0);
    const std::optional<Kind>& k = kind();
    cooltime = k ? k->drain : 1.0f;
    if (k) showPrice(*k);
    clearMask = true;
}

void IconHero::showPrice(const Kind& k) {
    if (k.pays == Pays::nothing) return;
    if (const eng::GameObject* p = gameObject().child(kPrice))
        if (auto* label = p->get<eng::UiText>()) label->setText(std::to_string(k.cost));
}

void IconHero::fixedUpdate() {
    if (clearMask)
        if (eng::UiImage* m = maskOf()) m->setFillAmount(m->fillAmount - cooltime);
    const std::optional<Kind>& k = kind();
    if (k && k->pays != Pays::nothing) showOpacity(balanceFor(world(), k->pays) >= k->cost ? kAffordableAlpha : kUnaffordableAlpha);
}

void IconHero::showOpacity(float alpha) {
    const eng::Color colour{1, 1, 1, alpha};
    if (eng::UiImage* own = imageOf()) own->color = colour;
    if (const eng::GameObject* p = gameObject().child(kPortrait))
        if (auto* picture = p->get<eng::UiImage>()) picture->color = colour;
}

bool IconHero::readyAndAffordable() const {
    const eng::UiImage* m = maskOf();
    const eng::UiImage* own = imageOf();
    const bool cooled = !m || m->fillAmount == 0.0f;
    const bool affordable = !own || own->color.a == kAffordableAlpha;
    return cooled && affordable;
}

bool IconHero::isHirable() const {
    const core::GameData& d = core::GameData::getInstance(world());
    return d.nPeople < d.people;
}

void IconHero::showTip(const std::string& message, eng::Value arg) {
    eng::GameObject* tip = world().get(panelTip);
    if (!tip) return;
    world().setActive(*tip, true);
    send(panelTip, message, std::move(arg), false);
}

void IconHero::startCooling() {
    if (eng::UiImage* m = maskOf()) m->setFillAmount(1);
}

void IconHero::refreshTopBar() const {
    if (world().exists(PanelTopBar)) send(PanelTopBar, "refreshView", {}, false);
}

void IconHero::touchme() {
    const std::optional<Kind> k = kind();
    if (!k) {
        refreshTopBar();
        return;
    }
    if (!isUnlocked(*k, core::GameData::getInstance(world()).cLevel)) {
        showTip("notUnlocked", eng::Value{tipLevel(*k)});
        return;
    }
    if (k->heroType != 0)
        touchHero(*k);
    else if (k->pays == Pays::rage)
        touchStrike(*k);
    else
        touchSupportBox();
}

void IconHero::touchHero(const Kind& k) {
    if (!readyAndAffordable()) return;
    if (!isHirable()) {
        showTip("PeopleReachLimit");
        return;
    }
    TestGenerator* controller = battleController();
    // Without the battle controller (or the hero's template) nobody is hired and nothing is charged.
    if (!controller || !controller->createHero(k.heroType)) return;
    core::GameData& d = core::GameData::getInstance(world());
    startCooling();
    d.nPeople = core::Tally::add(d.nPeople, 1);
    d.heroBuild = core::Tally::add(d.heroBuild, 1);
    d.unitScore = core::Tally::add(d.unitScore, k.score);
    refreshTopBar();
}

void IconHero::touchStrike(const Kind& k) {
    if (!readyAndAffordable()) return;
    core::GameData& d = core::GameData::getInstance(world());
    d.otherScore = core::Tally::add(d.otherScore, k.score);
    startCooling();
    d.rage = core::Tally::sub(d.rage, k.cost);
    const std::string name = k.name;
    if (name == "s1") {
        fireSquad();
    } else {
        const char* strike = name == "s2" ? "tank" : "plane";
        if (const eng::GameObject* o = world().find(strike)) send(o->id(), "startMove", {}, false);
    }
    refreshTopBar();
}

void IconHero::fireSquad() {
    TestGenerator* controller = battleController();
    if (!controller) return;
    core::GameData& d = core::GameData::getInstance(world());
    // The squad is free and may go above the cap; the heroes it brings count as alive all the same.
    auto place = [&](int heroType, float dx) {
        const eng::ObjectId hero = controller->createHero(heroType);
        eng::GameObject* o = world().get(hero);
        if (!o) return;
        o->setPosition(o->position() + eng::Vec3{dx, 0, 0});
        d.nPeople += 1;
    };
    for (int i = 0; i < kSquadBlademen; ++i) place(kSquadBlademan, static_cast<float>(i) * kBlademanSpacing);
    for (int i = 0; i < kSquadPistolmen; ++i)
        place(kSquadPistolman, kPistolmanStart + static_cast<float>(i) * kPistolmanSpacing);
}

void IconHero::touchSupportBox() {
    // The box can be asked for while its mask still drains: the confirmation refills the mask
    // when a box is used. Until a panel that can answer is in the scene, the game is not paused
    // behind one that could never close. The running speed is kept for the confirmation to give
    // back, as a pause keeps it; the score is the confirmation's to add, for a box actually used.
    eng::GameObject* panel = world().get(PanelConfirmSupport);
    if (panel && panel->get<eng::Behaviour>()) {
        if (world().timeScale() > 0) core::GameData::getInstance(world()).timeScale = static_cast<float>(world().timeScale());
        world().setTimeScale(0);
        world().setActive(*panel, true);
        send(PanelConfirmSupport, "refreshView", {}, false);
    }
    refreshTopBar();
}

}  // namespace battle
