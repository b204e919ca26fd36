#include "battle/TestGenerator.h"

#include "battle/LevelGenerator.h"
#include "core/GameData.h"
#include "core/GameManager.h"
#include "core/Tally.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/World.h"

namespace battle {

namespace {

// The hero kind each squad member is cloned from. The squad is free, and all of it bears the
// blademan's name, so it counts as blademen (upgrades and the gate's bar).
constexpr struct {
    int heroType;
    const char* kind;
} kSquad[] = {{TestGenerator::kSquadBlademan, "BladeMan"}, {TestGenerator::kSquadPistolman, "HeroPistolMan"}};
constexpr const char* kSquadNamedAs = "BladeMan";

using eng::idOf;

void storeInt(const eng::World& world, const char* key, int value) {
    if (plat::Platform* p = core::GameManager::configuredPlatform(world)) p->store.setInt(key, value);
}

}  // namespace

std::optional<TestGenerator::HeroKind> TestGenerator::heroKind(int heroType) const {
    if (const combat::HeroKind* k = units_->heroByType(heroType))
        return HeroKind{heroType, k->templateName, k->spawnName, k->hire.cost};
    for (const auto& member : kSquad)
        if (member.heroType == heroType)
            return HeroKind{heroType, units_->hero(member.kind).templateName, units_->hero(kSquadNamedAs).spawnName, 0};
    return std::nullopt;
}

void TestGenerator::describe(eng::ClassBuilder<TestGenerator>& c) {
    c.state("panelTopBar", &TestGenerator::panelTopBar);
    c.state("bg", &TestGenerator::bg);
    c.state("bgStartPos", &TestGenerator::bgStartPos);
    c.field("isTesting", &TestGenerator::isTesting);
    c.state("nTime", &TestGenerator::nTime);
    c.field("maxPeople", &TestGenerator::maxPeople);
    c.state("addPopuGap", &TestGenerator::addPopuGap);
    c.field("panelTip", &TestGenerator::panelTip);
    c.field("panelGameOver", &TestGenerator::panelGameOver);
    c.message("gameWin", &TestGenerator::gameWin);
    c.message("gameFailed", &TestGenerator::gameFailed);
    c.message("resetPos", &TestGenerator::resetPos);
}

void TestGenerator::start() {
    core::GameManager& hub = core::GameManager::getInstance(world());
    core::GameData& d = core::GameData::getInstance(world());
    startRoutine("testGenerator", testGenerator());

    // The view's size is the scene's: its camera's fitWidth keeps the house and the gate in view
    // at every aspect, in a resized window too.

    // Heroes are made at this object: it leaves its holder for the level above, staying where it is.
    if (const eng::GameObject* parent = world().get(gameObject().parent()))
        world().setParent(gameObject(), parent->parent());

    const eng::GameObject* topBar = world().find("PanelTopBar");
    panelTopBar = idOf(topBar);
    // The top bar resets the battle's fields when it is enabled; without one the battle still
    // starts afresh.
    if (!topBar) d.init();

    // Loaded now so that they are ready by the end of the battle (and for the upgrade shop's video).
    hub.CacheInterestial();
    hub.CacheVideo();

    if (world().sceneName() == "Game") {
        hub.playMusic("bgmusic", true);
        hub.showBanner();
        hub.hideBanner(false);
    } else if (world().sceneName() == "MainMenu") {
        hub.playMusic("bgsound", false);
        hub.hideBanner(true);
    }

    const eng::GameObject* background = world().find("bg");
    bg = idOf(background);
    if (background) bgStartPos = background->position();

    if (isTesting) {
        d.cLevel = -1;
        startRoutine("autoHero", autoHero());
        stopRoutine("testGenerator");
        // No start menu runs the test: the battle starts here, at the normal speed, with its waves.
        world().setTimeScale(kBattleTimeScale);
        if (const eng::GameObject* enemy = world().find("enemy"))
            if (auto* waves = enemy->get<LevelGenerator>(); waves && !waves->enabled()) waves->setEnabled(true);
    }
}

int TestGenerator::peopleCap(int level) const {
    if (maxPeople.empty()) return 0;
    if (level >= 0 && static_cast<std::size_t>(level) < maxPeople.size()) return maxPeople[static_cast<std::size_t>(level)];
    return maxPeople.back();
}

eng::Routine TestGenerator::testGenerator() {
    for (;;) {
        co_await eng::wait(1);
        ++nTime;
        core::GameData& d = core::GameData::getInstance(world());
        if (addPopuGap > 0 && nTime % addPopuGap == 0 && d.people < peopleCap(d.cLevel)) {
            d.people = core::Tally::add(d.people, kPeopleStep);
            refreshTopBar();
            addPopuGap += kPopulationGapStep;
        }
        if (nTime % kCoinGap == 0) {
            d.coin = core::Tally::add(d.coin, kCoinStep);
            refreshTopBar();
        }
    }
}

eng::Routine TestGenerator::autoHero() {
    for (;;) {
        co_await eng::wait(kAutoHireSeconds);
        createHero(random().range(1, 6) == 5 ? 2 : 1);
    }
}

void TestGenerator::refreshTopBar() const {
    if (world().exists(panelTopBar)) send(panelTopBar, "refreshView", {}, false);
}

eng::ObjectId TestGenerator::createHero(int heroType) {
    const std::optional<HeroKind> kind = heroKind(heroType);
    if (!kind) return {};
    const eng::GameObject* templ = world().find(kind->templateName);
    if (!templ) return {};
    const float offset = random().range(-kLaneSpread, kLaneSpread);
    const eng::ObjectId hero = world().clone(templ->id(), gameObject().position() + eng::Vec3{0, offset, 0});
    eng::GameObject* o = world().get(hero);
    if (!o) return {};
    send(hero, "startMove", {}, false);
    o->setName(kind->cloneName);
    core::GameData& d = core::GameData::getInstance(world());
    d.coin = core::Tally::sub(d.coin, kind->price);
    o->setTag("Player");
    refreshTopBar();
    return hero;
}

eng::ObjectId TestGenerator::gameOverPanel() const {
    if (world().exists(panelGameOver)) return panelGameOver;
    // Panels wait hidden until they are needed, so the search includes inactive objects.
    return idOf(world().findByPath("PanelGameOver"));
}

void TestGenerator::activateGameOver() const {
    if (eng::GameObject* panel = world().get(gameOverPanel())) panel->setActive(true);
}

void TestGenerator::refreshGameOver() const {
    const eng::ObjectId panel = gameOverPanel();
    if (world().exists(panel)) send(panel, "refreshView", {}, false);
}

void TestGenerator::shakeCamera() { world().camera().shake(kShakeX, kShakeSeconds, 0.0); }

void TestGenerator::countEnding() {
    core::GameData& d = core::GameData::getInstance(world());
    d.ads_counter = core::Tally::add(d.ads_counter, 1);
    if (d.ads_counter % 2 == 0) core::GameManager::getInstance(world()).ShowInterestitial();
}

void TestGenerator::gameWin() {
    core::GameData& d = core::GameData::getInstance(world());
    if (d.isFail) return;
    // A level won before pays less; so do the test and endless codes, which lie below any record.
    d.nCrystal = core::Tally::add(d.nCrystal, d.cLevel < d.levelPassed ? kCrystalsRepeatWin : kCrystalsFirstWin);
    storeInt(world(), "cystalnum", d.nCrystal);
    activateGameOver();
    d.isWin = true;
    d.isFail = false;
    refreshGameOver();
    shakeCamera();
    if (d.cLevel == d.levelPassed) {
        d.levelPassed = core::Tally::add(d.levelPassed, 1);
        storeInt(world(), "levelPassed", d.levelPassed);
    }
    countEnding();
}

void TestGenerator::gameFailed() {
    core::GameData& d = core::GameData::getInstance(world());
    if (d.isWin) return;
    activateGameOver();
    d.isWin = false;
    d.isFail = true;
    refreshGameOver();
    shakeCamera();
    countEnding();
}

void TestGenerator::resetPos() {
    if (eng::GameObject* background = world().get(bg)) background->setPosition(bgStartPos);
}

}  // namespace battle
