#pragma once
// The player's house ("basement"). It has fixed hit points shown on the bar "househppbr", flickers
// grey and white for ten physics steps when hit, and falls at 1 hit point or below: it blows up into
// the debris of "housedestroy" and tells the battle controller on "GameMain" that the battle is
// lost. Once the battle is won (GameData::isLock) it takes no more damage.
#include "engine/Behaviour.h"
#include "engine/ClassInfo.h"
#include "engine/ObjectId.h"

namespace combat {

class Basement : public eng::Behaviour {
public:
    static constexpr const char* className = "Basement";
    // Physics steps of flicker after a hit.
    static constexpr int kFlickerSteps = 10;
    // The speed a fall puts the game back to (the normal battle speed; ends a fast mode).
    static constexpr double kFallTimeScale = 1.5;

    static void describe(eng::ClassBuilder<Basement>& c);

    void start() override;
    void fixedUpdate() override;
    // A blow of `damage` whole hit points.
    void hurt(int damage);

private:
    void labels();  // the bar's label, again after every change of language
    // Blows the house up: the house goes, its debris bursts where it stood, the bar is hidden.
    void explodeme();

    eng::ObjectId houseHp;           // "househppbr", whose image is the fill
    eng::ObjectId houseHpContainer;  // "househp": the bar and its label
    int originHP = 5000;
    int hp = 5000;
    eng::ObjectId sp;   // the house itself (its sprite)
    eng::ObjectId sp2;  // the child "cover" (its sprite)
    int canWhite = 0;   // flicker steps still to show
};

}  // namespace combat
