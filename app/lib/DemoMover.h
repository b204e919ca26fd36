#pragma once
// A small behaviour for the demo and fixture scenes: walks along x and takes hits. It shows scene
// authors how fields, messages and routines are declared.
#include "engine/Behaviour.h"
#include "engine/ClassInfo.h"

namespace app {

class DemoMover : public eng::Behaviour {
public:
    float speed = 0.01f;  // world units per physics step
    int hp = 100;
    int hits = 0;
    bool walking = false;

    static void describe(eng::ClassBuilder<DemoMover>& c) {
        c.field("speed", &DemoMover::speed);
        c.field("hp", &DemoMover::hp);
        c.field("walking", &DemoMover::walking);
        c.state("hits", &DemoMover::hits);
        c.message("hurt", &DemoMover::hurt);
        c.message("startMove", &DemoMover::startMove);
    }

    void fixedUpdate() override;
    void hurt(int damage);
    void startMove() { walking = true; }
};

}  // namespace app
