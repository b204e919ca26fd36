#pragma once
// A unit's physics load without its fighting: walks along the lane every physics step (wrapping
// round at the field's ends to keep the field crowded) and runs the units' detection routine, a
// box query ahead of it sorted nearest first, every `period` steps.
#include "engine/Behaviour.h"
#include "engine/ClassInfo.h"
#include "engine/ObjectId.h"
#include "engine/Routine.h"

namespace bench {

class BenchUnit : public eng::Behaviour {
public:
    float speed = 0;
    float detectDis = 0.2f;
    int period = 10;
    int phase = 0;
    eng::ObjectId target;  // nearest unit of the other side at the last detection
    long long detections = 0;

    static void describe(eng::ClassBuilder<BenchUnit>& c) {
        c.field("speed", &BenchUnit::speed);
        c.field("detectDis", &BenchUnit::detectDis);
        c.field("period", &BenchUnit::period);
        c.field("phase", &BenchUnit::phase);
    }

    void start() override;
    void fixedUpdate() override;

private:
    eng::Routine detect();
};

}  // namespace bench
