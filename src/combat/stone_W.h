#pragma once
// The stone thrower's stone (template "stone"). Launched by the thrower like a grenade, it bursts
// into dust on its first contact with the ground and hurts every collider tagged "Player" in the
// 0.6 x 0.6 square around the landing point; the house's "houseDetect" collider hurts the house.
#include "engine/Behaviour.h"
#include "engine/ClassInfo.h"
#include "engine/ObjectId.h"

namespace combat {

class stone_W : public eng::Behaviour {
public:
    // Hit points per collider in the burst.
    static constexpr int kDamage = 50;

    eng::ObjectId explode;  // the dust effect template "dust", found at start

    static void describe(eng::ClassBuilder<stone_W>& c) { c.state("explode", &stone_W::explode); }

    void start() override;
    void onCollisionEnter(const eng::Contact& contact) override;

private:
    bool burst_ = false;
};

}  // namespace combat
