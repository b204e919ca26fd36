#pragma once
// A hero: the player's fighting unit, cloned from its kind's template by the battle controller,
// named after the kind ("new_blademan", ...), tagged "Player" and sent "startMove".
//
// Contract
// - Made with the unit table's class values; its kind's row (UnitTable) is the one of the class
//   it is registered as.
// - Start: finds "PanelTopBar", "enemy" (whose x is the far edge of the field), "enemyhppbr" and
//   its own children "body" (sprite, animator, blow relay) and "shadow"; sets the kind's values
//   (initOther) and raises hit points, damage and walking speed (with the walk animation) by a
//   tenth of their value per upgrade level of the row its object name picks (the hero kind whose
//   clones bear that name).
// - "startMove": walks `speed` world units along x per physics step and looks every 0.2 s of game
//   time into a box `detectDis` long and 0.2 high ahead of its feet for the nearest object tagged
//   "enemy"; with one it stands and attacks, without it walks. A target found earlier that is
//   still present is kept for one more look; one that is gone counts as none at once.
// - "attack" (from the relay at the attack animation's striking frame): one blow of `damage` to
//   the target. "hurt" takes whole hit points; at 0 or below the hero bursts and is removed.
// - A hero beyond the enemy's base leaves the field and reports its name to the gate's bar.
#include <memory>
#include <string>
#include <string_view>

#include "combat/UnitTable.h"
#include "engine/Behaviour.h"
#include "engine/ClassInfo.h"
#include "engine/Math.h"
#include "engine/ObjectId.h"
#include "engine/Routine.h"

namespace eng {
class Animator;
}

namespace combat {

class HeroBase : public eng::Behaviour {
public:
    static constexpr const char* className = "HeroBase";
    // Seconds of game time between two looks ahead.
    static constexpr double kDetectSeconds = 0.2;
    // The start sound follows "startMove" after this many seconds of game time.
    static constexpr double kStartSfxSeconds = 0.1;
    // Sorting order of a hero's body at height 0; one above a zombie's at the same height.
    static constexpr int kBodyOrder = 1000001;

    // The figures below start as the table's class values.
    float speed = 0;          // world units per physics step along x; positive walks right
    float detectDis = 0;      // length of the detection box
    float damage = 0;         // hit points per blow
    int dieScore = 0;         // unitScore when the hero dies or leaves the field
    std::string attackSFX;    // played with each blow
    std::string startSFX;     // played once, shortly after "startMove"
    float hp = 0;             // hit points left
    eng::ObjectId body;       // the child "body"
    eng::ObjectId shadow;     // the child "shadow"
    eng::ObjectId PanelTopBar;
    eng::Vec3 enemyStartPos;  // where "enemy" stood at start; heroes beyond its x leave
    eng::ObjectId enemyHPbar; // the gate's bar "enemyhppbr"
    bool canmove = false;
    eng::ObjectId cEnemy;     // the current target
    float enemyDis = 0;       // target x minus hero x when chosen; 0 when a look finds none
    bool isDead = false;

    template <class B>
    static void describeHero(eng::ClassBuilder<B>& c) {
        c.state("speed", &HeroBase::speed);
        c.state("detectDis", &HeroBase::detectDis);
        c.state("damage", &HeroBase::damage);
        c.state("dieScore", &HeroBase::dieScore);
        c.state("attackSFX", &HeroBase::attackSFX);
        c.state("startSFX", &HeroBase::startSFX);
        c.state("hp", &HeroBase::hp);
        c.state("body", &HeroBase::body);
        c.state("shadow", &HeroBase::shadow);
        c.state("PanelTopBar", &HeroBase::PanelTopBar);
        c.state("enemyStartPos", &HeroBase::enemyStartPos);
        c.state("enemyHPbar", &HeroBase::enemyHPbar);
        c.state("canmove", &HeroBase::canmove);
        c.state("cEnemy", &HeroBase::cEnemy);
        c.state("enemyDis", &HeroBase::enemyDis);
        c.state("isDead", &HeroBase::isDead);
        c.message("startMove", &HeroBase::startMove);
        c.message("hurt", &HeroBase::hurt);
        c.message("attack", &HeroBase::attack);
        c.message("idle", &HeroBase::idle);
        c.message("walk", &HeroBase::walk);
    }
    static void describe(eng::ClassBuilder<HeroBase>& c) { describeHero(c); }

    // `kind`: the class it is registered as; a class without a row of its own (HeroBase) keeps the
    // class values.
    HeroBase(std::shared_ptr<const UnitTable> units, std::string_view kind);

    void start() override;
    void fixedUpdate() override;

    void startMove();
    void hurt(int cHp);
    // One blow at the target held, if any.
    virtual void attack();
    // Animation events may call these; they do nothing.
    void idle() {}
    void walk() {}
    // The kind's values from its row, set at start before the upgrade levels apply.
    virtual void initOther();
    // Kind-specific work at the end of every physics step.
    virtual void otherUpdate() {}
    // 1 when `a` is strictly farther from the hero than `b`, else -1.
    int CompareCondition(eng::ObjectId a, eng::ObjectId b) const;

    // The animator of "body"; null without one. Good for the current call only.
    eng::Animator* bodyAnim() const;

protected:
    // The target is still present on the field.
    bool holdsTarget() const;

private:
    eng::Routine playStartSFX();
    eng::Routine detect();
    // One look ahead; false once the hero has left the field.
    bool look();
    void leaveField();
    void dieAnim();
    void applyUpgrades();
    void refreshTopBar();

    std::shared_ptr<const UnitTable> units_;
    const HeroKind* kind_ = nullptr;  // in units_; null for a class without a row
    bool knowsEnemyBase_ = false;     // "enemy" was there at start; without it nobody leaves
};

}  // namespace combat
