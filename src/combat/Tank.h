#pragma once
// The tank strike ("tank"). Told "startMove", it is put at the house and drives towards the
// zombies' entry point, rolling down the slope in front of the house on the way, and runs over
// every zombie it meets while it drives. While it drives, a tap on it fires a shell a little way
// ahead. When it passes the entry point it counts towards the gate bar's tally and leaves the field;
// parked, it hurts nobody.
#include <optional>

#include "combat/TriggerArea.h"
#include "engine/Behaviour.h"
#include "engine/ClassInfo.h"
#include "engine/Math.h"
#include "engine/ObjectId.h"

namespace combat {

class Tank : public eng::Behaviour {
public:
    static constexpr const char* className = "Tank";
    static constexpr float kStartSpeed = 0.004f;  // units per physics step
    // The slope in front of the house: above this height and right of this x the tank also sinks
    // by kSlopeDrop a step, which follows the ground's own 1:4 slope to the lane.
    static constexpr float kSlopeBottom = -1.5f;
    static constexpr float kSlopeStart = -2.0f;
    static constexpr float kSlopeDrop = 0.001f;
    static constexpr float kEndBeyondEnemy = 1.0f;  // the drive ends this far past "enemy"
    static constexpr float kRunOff = 10.0f;         // out of sight, to the left, on arrival
    // Running a zombie over: a whole number of hit points in [kCrushMin, kCrushMax).
    static constexpr int kCrushMin = 100;
    static constexpr int kCrushMax = 300;
    // The shell lands a whole number of units ahead in [kShotMin, kShotMax], a little below the tank.
    static constexpr int kShotMin = 2;
    static constexpr int kShotMax = 3;
    static constexpr float kShotDrop = 0.1f;
    static constexpr double kShotSeconds = 2.0;  // life of the blast clone, game time

    float speed = kStartSpeed;
    eng::ObjectId fireanim;  // the child "tanksmoke", whose animator plays the muzzle smoke
    bool canMove = false;    // driving
    float endPos = 5.0f;     // x at which the drive ends; set at every start

    static void describe(eng::ClassBuilder<Tank>& c);

    void start() override;
    void fixedUpdate() override;
    void update() override;
    void startMove();

private:
    // This frame's tap on the field, once per frame, or one left over from a frame that ran no
    // physics step.
    std::optional<eng::Vec2> takeTap();
    void drive();
    void onTap(eng::Vec2 at);
    void fire();
    void crushNewcomers();

    eng::ObjectId gun_;  // the child "gun", whose animator plays the recoil
    TriggerArea area_;
    long long tapFrame_ = -1;  // the frame whose tap was last taken
    std::optional<eng::Vec2> pendingTap_;
};

}  // namespace combat
