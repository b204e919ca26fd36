#pragma once
// A zombie: the enemy's fighting unit, cloned from its kind's template by the wave generator, sent
// "startMove" and tagged "enemy". The enemy gate is one too (its kind `Gate`).
//
// Contract
// - Made with the unit table's class values; its kind's row (UnitTable) is the one of the class
//   it is registered as. Its hit points are its template's (the class value where it sets none).
// - Start: finds "PanelTopBar"; the object named "gate" stops there (it never moves, looks or
//   strikes). Others take their sprite and animator, draw by height, set the kind's values
//   (initOther), play their animation 1 to 1.1 times as fast, find "enemy" and, from campaign
//   level code 2 on, have half again as many hit points.
// - "startMove": moves `speed` world units along x per physics step and looks every 0.3 s of game
//   time into a box `detectDis` long and 0.2 high to its left for the nearest object tagged
//   "Player"; with one it stands and attacks, without it runs. As with heroes, a target found
//   earlier that is still present is kept for one more look. Far off the left edge (x < -10) it is
//   removed without reward.
// - "attack" (from the relay on the zombie itself, at the striking frame): one blow of `damage`.
// - "hurt" takes whole hit points, ignored while dead or immune (`canAttack` false). At 0 or below
//   the kill pays coins, support points and score (die), bursts into debris (dieAnim) and, for the
//   gate, marks the battle as won.
// - `isOver` freezes a zombie after its last act: no more moves and no changes of its animation.
#include <memory>
#include <string>
#include <string_view>

#include "combat/UnitTable.h"
#include "engine/Behaviour.h"
#include "engine/ClassInfo.h"
#include "engine/ObjectId.h"
#include "engine/Routine.h"

namespace eng {
class Animator;
class Sprite;
}  // namespace eng

namespace combat {

class EnemyBase : public eng::Behaviour {
public:
    static constexpr const char* className = "EnemyBase";
    // Seconds of game time between two looks ahead.
    static constexpr double kDetectSeconds = 0.3;
    // The start sound follows "startMove" after this many seconds of game time.
    static constexpr double kStartSfxSeconds = 0.1;
    // Sorting order of a zombie at height 0 (a hero at the same height draws in front).
    static constexpr int kSpriteOrder = 1000000;
    // A zombie that wanders left of this x is dropped.
    static constexpr float kLeftEdge = -10.0f;

    // The figures below start as the table's class values.
    float speed = 0;          // world units per physics step along x; negative walks left
    float detectDis = 0;      // length of the detection box
    float damage = 0;         // hit points per blow
    int dieCoin = 0;          // paid on death
    int dieRage = 0;
    int dieScore = 0;
    float hp = 0;             // hit points left; a clone starts with its template's
    float enemyDis = 0;       // zombie x minus the x of the last "Player" object looked at
    float detectDisMin = 0;   // a "Player" object must be farther than this along x to be taken
    bool canAttack = true;    // false: no looks and no damage taken
    std::string attackSFX;
    std::string startSFX;
    eng::ObjectId shadow;       // the child "shadow"
    eng::ObjectId panelTopBar;  // "PanelTopBar", when there is one
    eng::ObjectId enemyBase;    // the enemy's base "enemy"
    bool canmove = false;
    bool isOver = false;
    eng::ObjectId cEnemy;       // the current target
    bool isDead = false;

    template <class B>
    static void describeEnemy(eng::ClassBuilder<B>& c) {
        c.state("speed", &EnemyBase::speed);
        c.state("detectDis", &EnemyBase::detectDis);
        c.state("damage", &EnemyBase::damage);
        c.state("dieCoin", &EnemyBase::dieCoin);
        c.state("dieRage", &EnemyBase::dieRage);
        c.state("dieScore", &EnemyBase::dieScore);
        c.field("hp", &EnemyBase::hp);
        c.state("enemyDis", &EnemyBase::enemyDis);
        c.state("detectDisMin", &EnemyBase::detectDisMin);
        c.state("canAttack", &EnemyBase::canAttack);
        c.state("attackSFX", &EnemyBase::attackSFX);
        c.state("startSFX", &EnemyBase::startSFX);
        c.state("shadow", &EnemyBase::shadow);
        c.state("panelTopBar", &EnemyBase::panelTopBar);
        c.state("enemyBase", &EnemyBase::enemyBase);
        c.state("canmove", &EnemyBase::canmove);
        c.state("isOver", &EnemyBase::isOver);
        c.state("cEnemy", &EnemyBase::cEnemy);
        c.state("isDead", &EnemyBase::isDead);
        c.message("startMove", &EnemyBase::startMove);
        c.message("hurt", &EnemyBase::hurt);
        c.message("attack", &EnemyBase::attack);
    }
    static void describe(eng::ClassBuilder<EnemyBase>& c) { describeEnemy(c); }

    // `kind`: the class it is registered as; a class without a row of its own (EnemyBase) keeps
    // the class values.
    EnemyBase(std::shared_ptr<const UnitTable> units, std::string_view kind);

    void start() override;
    void fixedUpdate() override;

    void startMove();
    void hurt(int cHp);
    // One blow at the target held, if any.
    virtual void attack();
    // The rewards of a kill.
    virtual void die();
    // The kind's values from its row (all but the hit points).
    virtual void initOther();
    // Kind-specific work in each physics step (skipped once a walking zombie is frozen).
    virtual void otherUpdate() {}
    // 1 when `a` is strictly farther from the zombie than `b`, else -1.
    int CompareCondition(eng::ObjectId a, eng::ObjectId b) const;

    // The zombie's own sprite and animator, and the shadow's sprite; null without them. Good for
    // the current call only.
    eng::Sprite* sp() const;
    eng::Animator* anim() const;
    eng::Sprite* shadowsp() const;

protected:
    // The target is still present on the field.
    bool holdsTarget() const;
    // The figures of its kind's row (the class values for a class without one).
    const ZombieFigures& kind() const { return kind_; }

private:
    eng::Routine playStartSFX();
    eng::Routine detect();
    // One look ahead; false once the zombie has been dropped off the left edge.
    bool look();
    void dieAnim();
    // Every figure of a row but the hit points.
    void takeFigures(const ZombieFigures& f);

    ZombieFigures kind_;
};

}  // namespace combat
