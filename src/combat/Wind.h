#pragma once
// The wind ("wind"), a strike of the zombies' side. Told "startMove", a gust sets out from where
// the wind waits and blows towards the house, hurting every hero it meets, until it has passed the
// left edge of the field. A gust well under way ignores the message; one that has only just set
// out starts over.
#include "combat/TriggerArea.h"
#include "engine/Behaviour.h"
#include "engine/ClassInfo.h"
#include "engine/Math.h"

namespace combat {

class Wind : public eng::Behaviour {
public:
    static constexpr const char* className = "Wind";
    static constexpr float kStep = 0.02f;      // units per physics step, towards -x
    static constexpr float kEnd = -5.0f;       // the gust ends once past this x
    static constexpr float kRestartSpan = 1.0f;  // within this much of its start a gust may start over
    static constexpr int kDamage = 120;        // to each hero it meets

    eng::Vec3 startPos;    // where every gust begins; its scene position at start
    bool canMove = false;  // blowing

    static void describe(eng::ClassBuilder<Wind>& c);

    void start() override;
    void fixedUpdate() override;
    void startMove();

private:
    // The gust is seen only while it blows; it keeps its place (and its reach) when it stops.
    void show(bool on);
    void hurtNewcomers();

    TriggerArea area_;
};

}  // namespace combat
