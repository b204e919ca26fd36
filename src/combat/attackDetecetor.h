#pragma once
// The blow relay. An attack animation calls attackTrigger at its striking frame; the relay turns it
// into the message "attack" for the unit. On a hero the relay sits on the child "body" (which
// carries the animation) and forwards to the hero, its parent; on a zombie it sits on the unit
// itself. Neither needs a receiver.
#include "engine/Behaviour.h"
#include "engine/ClassInfo.h"

namespace combat {

class attackDetecetor : public eng::Behaviour {
public:
    static constexpr const char* className = "attackDetecetor";

    static void describe(eng::ClassBuilder<attackDetecetor>& c) {
        c.message("attackTrigger", &attackDetecetor::attackTrigger);
    }

    void attackTrigger();
};

}  // namespace combat
