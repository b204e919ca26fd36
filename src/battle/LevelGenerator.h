#pragma once
// The wave generator on the enemy's base ("enemy"). Enabling it sets the gate up for the level;
// from its first start on, every genGap seconds of game time one tick runs the current level's
// spawn rule, unless the battle is won or the field already holds the level's limit of enemies.
// A rule is a steady trickle plus groups that come when the tick counter hits a period drawn
// afresh at every tick; endless and test mode have rules of their own.
#include <vector>

#include "engine/Behaviour.h"
#include "engine/ClassInfo.h"
#include "engine/ObjectId.h"
#include "engine/Routine.h"

namespace battle {

class LevelGenerator : public eng::Behaviour {
public:
    static constexpr const char* className = "LevelGenerator";
    static constexpr int kTestLimit = 20;
    static constexpr int kEndlessLimit = 150;
    // Up to this much above or below the base a zombie appears.
    static constexpr float kLaneSpread = 0.1f;
    // Past this battle time (s) the trickle of the later levels mixes in kinds 2 and 3.
    static constexpr int kTrickleWidensAfter = 40;

    eng::ObjectId gate;        // the enemy gate unit
    eng::ObjectId enemyhppbr;  // the gate's bar (EnemyHpBar)
    float OriginHP = 0;        // the gate's full hit points for this level
    int current_level = 0;     // the level code seen when enabled
    int genGap = 5;            // seconds between ticks
    std::vector<int> maxLimits{10, 20, 30, 40, 60, 100, 100, 100, 100, 100, 100, 100, 100};
    int nGameTime = 0;         // ticks already run in this battle

    static void describe(eng::ClassBuilder<LevelGenerator>& c);

    void onEnable() override;
    void start() override;

    // One tick's spawning, for the current level code (the routine "zombieGenerator" runs it).
    void generate();
    // Clones the template of zombie kind 1..7 at the base, tagged "enemy" and told "startMove";
    // none for any other kind.
    eng::ObjectId createZombie(int zombieType);

    // The most enemies a tick may find on the field and still spawn, for a level code; 0 for a
    // code without a rule.
    int enemyLimit(int level) const;
    // The period of the giant's group: 20 at ticks 0..19, 2 less every 20 ticks, never below 5.
    static int twentyTickStep(int tick);
    // The template object name of a zombie kind; null for any other kind.
    static const char* templateOf(int zombieType);

    // How one rule's groups spawn (the tables of the level rules are made of these).
    struct Group;

private:
    eng::Routine zombieGenerator();

    void generateLevel0();
    void generateLevel1();
    void generateLevel2();
    void generateLevel3();
    void generateLevel4();
    void generateLevel5();
    void generateEndless();
    void generateTest();
    void run(const std::vector<Group>& rule);
};

}  // namespace battle
