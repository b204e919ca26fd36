/*
 * Drives a hero from its start to its end through engine callbacks and messages. start finds the
 * scene objects, sets the figures and raises them by the upgrades; startMove then allows walking
 * and begins the repeated looks. Each look chooses the target kept in cEnemy, which attack
 * strikes, and sets canmove, which fixedUpdate obeys. A hero ends through leaveField, past the
 * enemy's base, or through dieAnim, called from hurt; both settle the shared counts in GameData.
 */
#include "combat/HeroBase.h"

#include <utility>

#include "combat/UnitCommon.h"
#include "core/GameData.h"
#include "core/Tally.h"
#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Sprite.h"
#include "engine/World.h"

namespace combat {

namespace {

// The result points into the table, so it is good only while the table lives; the hero's shared
// units_ sees to that.
const HeroKind* rowOf(const UnitTable& units, std::string_view kind) {
    for (const HeroKind& k : units.heroes())
        if (k.kind == kind) return &k;
    return nullptr;
}

void setFigures(HeroBase& h, const HeroFigures& f) {
    h.speed = f.speed;
    h.detectDis = f.detectDis;
    h.damage = f.damage;
    h.hp = f.hp;
    h.dieScore = f.dieScore;
    h.attackSFX = f.attackSFX;
    h.startSFX = f.startSFX;
}

// v raised by `level` tenths of itself, in single precision.
float raised(float v, int level) { return v + v * 0.1f * static_cast<float>(level); }

}  // namespace

// The row is looked up through units_, since the parameter has been moved from by then. This needs
// units_ to stay declared before kind_, because members are initialised in order of declaration.
HeroBase::HeroBase(std::shared_ptr<const UnitTable> units, std::string_view kind)
    : units_(std::move(units)), kind_(rowOf(*units_, kind)) {
    setFigures(*this, units_->heroClass());
}

void HeroBase::initOther() {
    if (kind_) setFigures(*this, kind_->figures);
}

eng::Animator* HeroBase::bodyAnim() const {
    const eng::GameObject* b = world().get(body);
    return b ? b->get<eng::Animator>() : nullptr;
}

bool HeroBase::holdsTarget() const { return UnitCommon::live(world(), cEnemy) != nullptr; }

void HeroBase::start() {
    eng::World& w = world();
    eng::GameObject& self = gameObject();
    if (const eng::GameObject* bar = find("PanelTopBar")) PanelTopBar = bar->id();
    if (const eng::GameObject* base = find("enemy")) {
        enemyStartPos = base->position();
        knowsEnemyBase_ = true;
    }
    if (const eng::GameObject* bar = find("enemyhppbr")) enemyHPbar = bar->id();
    if (const eng::GameObject* b = self.child("body")) {
        body = b->id();
        UnitCommon::setUnitOrder(w, *b, UnitCommon::orderAt(kBodyOrder, self.position().y));
    }
    if (const eng::GameObject* s = self.child("shadow")) {
        shadow = s->id();
        if (auto* sprite = s->get<eng::Sprite>()) sprite->sortingOrder = 0;
    }
    // The upgrades must come second: initOther overwrites the figures and would wipe out the
    // raises.
    initOther();
    applyUpgrades();
}

void HeroBase::applyUpgrades() {
    const HeroKind* row = units_->heroBySpawnName(gameObject().name());
    if (!row) return;
    const core::UpgradeState& levels = *core::GameData::getInstance(world()).heroState(row->upgradeRow);
    // A tenth of the value per level: 120 hit points at level 3 become 120 + 120 * 0.1 * 3 = 156.
    hp = raised(hp, levels[0]);
    damage = raised(damage, levels[1]);
    speed = raised(speed, levels[2]);
    // Uses the same level as the walking speed, so the steps of the animation keep up with the
    // ground covered.
    if (eng::Animator* anim = bodyAnim()) anim->speed = raised(anim->speed, levels[2]);
}

void HeroBase::startMove() {
    if (isDead) return;
    startRoutine("playStartSFX", playStartSFX());
    canmove = true;
    // A second "startMove" restarts the looks instead of running two of them.
    stopRoutine("detect");
    startRoutine("detect", detect());
}

void HeroBase::fixedUpdate() {
    // The step comes first, so otherUpdate sees the position already moved.
    if (canmove) UnitCommon::stepX(gameObject(), speed);
    otherUpdate();
}

eng::Routine HeroBase::playStartSFX() {
    return UnitCommon::after(kStartSfxSeconds, [this] { UnitCommon::playSfx(world(), startSFX); });
}

eng::Routine HeroBase::detect() { return UnitCommon::every(kDetectSeconds, [this] { return look(); }); }

bool HeroBase::look() {
    eng::World& w = world();
    const eng::Vec3 at = gameObject().position();
    // Without "enemy" at start, enemyStartPos holds no real place, so the flag is tested before
    // it. A hero exactly on the base's x stays.
    if (knowsEnemyBase_ && at.x > enemyStartPos.x) {
        leaveField();
        return false;
    }
    // The sign turns the box towards the walking direction: a reach of 1.8 becomes -1.8 for a hero
    // walking left.
    const float ahead = speed >= 0 ? detectDis : -detectDis;
    // Heroes take the nearest whatever its distance.
    const eng::ObjectId found = UnitCommon::sight(w, at, ahead, "enemy", -1.0f).target;
    const bool chosen = static_cast<bool>(found);
    if (chosen) {
        cEnemy = found;
        enemyDis = w.get(found)->position().x - at.x;
    }
    // The target of an earlier look still counts here, so a hero keeps fighting for one more look.
    canmove = UnitCommon::standOrGo(holdsTarget(), bodyAnim(), "walk");
    if (!chosen) {
        cEnemy = {};
        enemyDis = 0;
    }
    return true;
}

void HeroBase::leaveField() {
    eng::World& w = world();
    core::GameData& gd = core::GameData::getInstance(world());
    w.remove(gameObject().id());
    // Keeps nPeople from going below zero: 1 drops to 0, while at 0 the whole block is skipped and
    // only the score below is added.
    if (gd.nPeople - 1 >= 0) {
        gd.nPeople = gd.nPeople - 1;
        refreshTopBar();
        gd.heroDied = core::Tally::add(gd.heroDied, 1);
        if (!gd.isLock) {
            // Endless mode has no gate to weaken, and the hero scores nothing for leaving.
            if (gd.cLevel == -2) return;
            if (UnitCommon::live(w, enemyHPbar)) w.send(enemyHPbar, "hurt", eng::Value{gameObject().name()}, true);
        }
    }
    gd.unitScore = core::Tally::add(gd.unitScore, dieScore);
}

int HeroBase::CompareCondition(eng::ObjectId a, eng::ObjectId b) const {
    return UnitCommon::compareDistance(world(), gameObject().position(), a, b);
}

void HeroBase::attack() { UnitCommon::strike(world(), cEnemy, damage, attackSFX, true); }

void HeroBase::hurt(int cHp) {
    // Set in dieAnim, this keeps further blows from counting the same death twice.
    if (isDead) return;
    hp = hp - static_cast<float>(cHp);
    // Exactly zero is death too: 30 hit points less a blow of 30 ends the hero.
    if (hp <= 0) {
        dieAnim();
        stopRoutine("detect");
        world().remove(gameObject().id());
    }
}

void HeroBase::dieAnim() {
    core::GameData& gd = core::GameData::getInstance(world());
    isDead = true;
    if (gd.nPeople - 1 >= 0) {
        gd.nPeople = gd.nPeople - 1;
        refreshTopBar();
    }
    // Score and death are counted even when nPeople was already 0, unlike in leaveField, where
    // heroDied rises only along with a drop in nPeople.
    gd.unitScore = core::Tally::add(gd.unitScore, dieScore);
    gd.heroDied = core::Tally::add(gd.heroDied, 1);
    // The random argument is 1 or 2, as range leaves out its upper end.
    UnitCommon::burst(world(), "heropieces", random().range(1, 3), gameObject().position());
}

void HeroBase::refreshTopBar() {
    world().send(PanelTopBar, "refreshView", {}, false);
}

}  // namespace combat
