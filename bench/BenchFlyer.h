#pragma once
// A projectile or debris piece kept in flight: relaunched from above the lane every `life` physics
// steps, so that at any time most of them fly and some land and roll on the ground.
#include "engine/Behaviour.h"
#include "engine/ClassInfo.h"
#include "engine/Math.h"

namespace bench {

class BenchFlyer : public eng::Behaviour {
public:
    eng::Vec2 velocity;  // launch velocity, world units per second
    int life = 60;
    int phase = 0;

    static void describe(eng::ClassBuilder<BenchFlyer>& c) {
        c.field("velocity", &BenchFlyer::velocity);
        c.field("life", &BenchFlyer::life);
        c.field("phase", &BenchFlyer::phase);
    }

    void fixedUpdate() override;

private:
    int age_ = 0;
    float startX_ = 0;
    bool placed_ = false;
};

}  // namespace bench
