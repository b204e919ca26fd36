/*
 * Runs a zombie from its start to its death. startMove sets it walking and starts a repeating look
 * ahead; each look settles cEnemy and canmove, fixedUpdate reads canmove to take a step, and
 * attack strikes whatever cEnemy holds. Blows arrive through hurt, which at 0 hit points pays the
 * rewards into the shared GameData, shows the debris and removes the object.
 */
#include "combat/EnemyBase.h"

#include <cmath>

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
// Campaign levels from this code on give every zombie half again as many hit points.
constexpr int kToughLevel = 2;
constexpr float kToughFactor = 1.5f;
}  // namespace

// units must not be null. kind_ begins as the class row, so a kind without a row falls back to it;
// the live figures stay the class's until start calls initOther.
EnemyBase::EnemyBase(std::shared_ptr<const UnitTable> units, std::string_view kind) : kind_(units->zombieClass()) {
    for (const ZombieKind& k : units->zombies())
        if (k.kind == kind) kind_ = k.figures;
    const ZombieFigures& c = units->zombieClass();
    takeFigures(c);
    hp = c.hp;  // the class row's only: a kind's hit points are its template's
}

void EnemyBase::initOther() { takeFigures(kind_); }

void EnemyBase::takeFigures(const ZombieFigures& f) {
    speed = f.speed;
    detectDis = f.detectDis;
    damage = f.damage;
    dieCoin = f.dieCoin;
    dieRage = f.dieRage;
    dieScore = f.dieScore;
    attackSFX = f.attackSFX;
    startSFX = f.startSFX;
}

eng::Sprite* EnemyBase::sp() const { return gameObject().get<eng::Sprite>(); }
eng::Animator* EnemyBase::anim() const { return gameObject().get<eng::Animator>(); }
eng::Sprite* EnemyBase::shadowsp() const {
    const eng::GameObject* s = world().get(shadow);
    return s ? s->get<eng::Sprite>() : nullptr;
}

bool EnemyBase::holdsTarget() const { return UnitCommon::live(world(), cEnemy) != nullptr; }

void EnemyBase::start() {
    eng::World& w = world();
    eng::GameObject& self = gameObject();
    if (const eng::GameObject* bar = find("PanelTopBar")) panelTopBar = bar->id();
    // The gate keeps its class values and the hit points the wave generator gives it.
    if (self.name() == "gate") return;
    UnitCommon::setUnitOrder(w, self, UnitCommon::orderAt(kSpriteOrder, self.position().y));
    if (eng::GameObject* s = self.child("shadow")) {
        shadow = s->id();
        if (auto* sprite = s->get<eng::Sprite>()) sprite->sortingOrder = 0;
    }
    initOther();
    if (eng::Animator* a = anim()) a->speed = a->speed * random().range(1.0f, 1.1f);
    if (const eng::GameObject* base = find("enemy")) enemyBase = base->id();
    // Comes after initOther, so hit points set by an override there are raised too: 100 become
    // 150.
    if (core::GameData::getInstance(world()).cLevel >= kToughLevel) hp = hp * kToughFactor;
}

void EnemyBase::startMove() {
    canmove = true;
    // A second "startMove" restarts the looks instead of running two of them.
    stopRoutine("detect");
    startRoutine("detect", detect());
    startRoutine("playStartSFX", playStartSFX());
}

void EnemyBase::fixedUpdate() {
    if (canmove) {
        // canmove can stay true after the freeze, since look no longer changes it then, so the
        // step needs its own check.
        if (isOver) return;
        UnitCommon::stepX(gameObject(), speed);
    }
    otherUpdate();
}

eng::Routine EnemyBase::playStartSFX() {
    return UnitCommon::after(kStartSfxSeconds, [this] { UnitCommon::playSfx(world(), startSFX); });
}

eng::Routine EnemyBase::detect() { return UnitCommon::every(kDetectSeconds, [this] { return look(); }); }

bool EnemyBase::look() {
    eng::World& w = world();
    const eng::Vec3 at = gameObject().position();
    if (at.x < kLeftEdge) {
        w.remove(gameObject().id());
        return false;
    }
    // An immune zombie goes on being polled but keeps its present target and canmove.
    if (!canAttack) return true;
    // Zombies look left whatever their speed.
    const UnitIndex::Sighting seen = UnitCommon::sight(w, at, -detectDis, "Player", detectDisMin);
    // Measured to the object examined, even when it is not taken as target: zombie at x 4, object
    // at x 1, distance 3.
    if (const eng::GameObject* o = w.get(seen.examined)) enemyDis = at.x - o->position().x;
    const bool chosen = static_cast<bool>(seen.target);
    if (chosen) cEnemy = seen.target;
    if (!isOver) {
        // When nothing was chosen, holdsTarget still sees the previous target here, because cEnemy
        // is cleared only afterwards. A zombie that loses sight of a target still present
        // therefore stands for one more look, 0.3 s, and walks on at the next. Clearing cEnemy
        // first would end that wait.
        canmove = UnitCommon::standOrGo(holdsTarget(), anim(), "run");
        if (!chosen) cEnemy = {};
    }
    return true;
}

int EnemyBase::CompareCondition(eng::ObjectId a, eng::ObjectId b) const {
    return UnitCommon::compareDistance(world(), gameObject().position(), a, b);
}

void EnemyBase::attack() { UnitCommon::strike(world(), cEnemy, damage, attackSFX, false); }

void EnemyBase::hurt(int cHp) {
    // isDead keeps a second blow before the removal from paying the reward twice.
    if (isDead || !canAttack) return;
    hp = hp - static_cast<float>(cHp);
    if (hp > 0) return;
    die();
    dieAnim();
    stopRoutine("detect");
    // EnemyHpBar::update polls this flag and ends the battle as won.
    if (gameObject().name() == "gate") core::GameData::getInstance(world()).gate_destroyed = true;
    world().remove(gameObject().id());
}

void EnemyBase::die() {
    core::GameData& gd = core::GameData::getInstance(world());
    gd.coin = core::Tally::add(gd.coin, dieCoin);
    gd.rage = core::Tally::add(gd.rage, dieRage);
    gd.enemyKilled = core::Tally::add(gd.enemyKilled, 1);
    gd.unitScore = core::Tally::add(gd.unitScore, dieScore);
    // Sent last, so that a refresh finds all four counters already updated.
    world().send(panelTopBar, "refreshView", {}, false);
}

void EnemyBase::dieAnim() {
    isDead = true;
    UnitCommon::playSfx(world(), "diesound");
    UnitCommon::burst(world(), "zombiepieces", random().range(3, 5), gameObject().position());
}

}  // namespace combat
