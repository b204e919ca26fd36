#pragma once
// The aeroplane strike ("plane"). Told "startMove", it flies out from where it waits, dropping an
// air bomb every 25 physics steps, turns past the far edge of the field, flies back past its start,
// turns and flies out again; at the third turn it is put back at its start and rests. Its speed and
// the steps to the next bomb carry over from one sortie to the next, so sorties alternate between
// heading out first and heading back first.
#include "engine/Behaviour.h"
#include "engine/ClassInfo.h"
#include "engine/Math.h"
#include "engine/ObjectId.h"

namespace combat {

class Plane : public eng::Behaviour {
public:
    static constexpr const char* className = "Plane";
    static constexpr float kStartSpeed = 0.1f;  // units per physics step
    static constexpr int kBombGap = 25;          // physics steps between bombs (and turn checks)
    static constexpr int kTurnsPerSortie = 3;
    static constexpr float kFarEdge = 4.0f;      // the field's right edge: past it, the plane turns back
    // The push a dropped bomb gets downwards, in newtons (gravity does the rest).
    static constexpr float kDropForce = 1.0f;

    eng::Vec3 startPos;        // where it waits and where sorties end; its scene position at start
    bool canmove = false;      // flying
    eng::ObjectId airbomb;     // the bomb template "airbomb", found at start
    float speed = kStartSpeed;  // signed: the sign is the direction of flight
    int gap = kBombGap;        // physics steps until the next bomb
    int nTime = 0;             // turns made in this sortie

    static void describe(eng::ClassBuilder<Plane>& c);

    void start() override;
    void fixedUpdate() override;
    void startMove();

private:
    void turn();
    void dropBomb();
    // The picture faces the direction of flight.
    void face();
};

}  // namespace combat
