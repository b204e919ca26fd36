#pragma once
// A zombie: the enemy's fighting unit, cloned from its kind's template by the wave generator, sent
// "startMove" and tagged "enemy". The enemy gate is one too (its kind `Gate`).
//
// Contract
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
#include <string>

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

    float speed = -0.01f;     // world units per physics step along x; negative walks left
    float detectDis = 0.2f;   // length of the detection box
    float damage = 20.0f;     // hit points per blow
    int dieCoin = 10;         // paid on death
    int dieRage = 10;
    int dieScore = 100;
    float hp = 80.0f;         // hit points left; the template's value where the kind sets none
    float enemyDis = 0;       // zombie x minus the x of the last "Player" object looked at
    float detectDisMin = 0;   // a "Player" object must be farther than this along x to be taken
    bool canAttack = true;    // false: no looks and no damage taken
    std::string attackSFX = "zombieattack";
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

    void start() override;
    void fixedUpdate() override;

    void startMove();
    void hurt(int cHp);
    // One blow at the target held, if any.
    virtual void attack();
    // The rewards of a kill.
    virtual void die();
    virtual void initOther() {}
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

private:
    eng::Routine playStartSFX();
    eng::Routine detect();
    // One look ahead; false once the zombie has been dropped off the left edge.
    bool look();
    void dieAnim();
};

}  // namespace combat
