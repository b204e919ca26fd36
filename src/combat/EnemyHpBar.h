#pragma once
// The enemy gate's hit-point bar ("enemyhppbr"). It mirrors the gate unit's hit points on its fill
// every frame and, in the first frame after the gate died, ends the battle as won: every enemy on
// the field takes a killing blow and the battle controller on "GameMain" hears "gameWin". That
// happens once; after a win or a loss the bar does nothing more.
#include <memory>
#include <string>
#include <vector>

#include "combat/UnitTable.h"
#include "engine/Behaviour.h"
#include "engine/ClassInfo.h"
#include "engine/ObjectId.h"

namespace combat {

class EnemyHpBar : public eng::Behaviour {
public:
    static constexpr const char* className = "EnemyHpBar";
    // The blow every enemy takes when the gate falls: enough to finish any of them.
    static constexpr int kWinBlow = 10000;
    // What the tank takes off HP when it reaches the base ("tank"); a hero's is its kind's
    // gateDamage in the unit table.
    static constexpr float kTankDamage = 300;

    eng::ObjectId enemyHPbar;  // this object, whose image is the fill; found at start
    float OriginHP = 0;        // the gate's full hit points (the wave generator sets it per level)
    float HP = 0;              // running count lowered by heroes and the tank reaching the base; not shown
    eng::ObjectId gate;        // the gate unit
    eng::ObjectId txtenemy;    // the label beside the bar
    // Full hit points of the gate per campaign level 0..5, for a gate that carries no table of its own.
    std::vector<int> HPs{230, 1000, 1500, 2000, 5000, 8000};

    static void describe(eng::ClassBuilder<EnemyHpBar>& c);

    explicit EnemyHpBar(std::shared_ptr<const UnitTable> units) : units_(std::move(units)) {}

    void start() override;
    void update() override;
    // A unit that reached the enemy's base, by its object name: lowers HP by what that kind is worth.
    void hurt(const std::string& unitName);
    // What a unit of that object name takes off HP when it reaches the base; 0 for any other name.
    float damageOf(const std::string& unitName) const;

private:
    void labels();  // the bar's label, again after every change of language
    std::shared_ptr<const UnitTable> units_;
};

}  // namespace combat
