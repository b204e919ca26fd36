#pragma once
// A dead zombie's debris (a clone of "zombiepieces", made where the zombie fell). The message
// "explode" bursts its five pieces; each push has a random sideways part, so the pieces lean right.
#include <array>

#include "engine/Behaviour.h"
#include "engine/ClassInfo.h"
#include "engine/Math.h"
#include "engine/ObjectId.h"

namespace combat {

class Zombiepieces : public eng::Behaviour {
public:
    // The push of each piece p1..p5 before the random sideways part r (0..39, drawn per piece) is
    // added to x, in force units.
    static constexpr std::array<eng::Vec2, 5> kPushes{{{0, 200}, {-20, 220}, {20, 300}, {20, 250}, {-20, 300}}};
    static constexpr int kSidewaysDraws = 40;  // r is drawn from [0, 40)

    // The pieces, found when the burst happens.
    eng::ObjectId p1, p2, p3, p4, p5;

    static void describe(eng::ClassBuilder<Zombiepieces>& c) {
        c.state("p1", &Zombiepieces::p1);
        c.state("p2", &Zombiepieces::p2);
        c.state("p3", &Zombiepieces::p3);
        c.state("p4", &Zombiepieces::p4);
        c.state("p5", &Zombiepieces::p5);
        c.message("explode", &Zombiepieces::explode);
    }

    // The burst: pieces dynamic, pushed, and the whole object removed two seconds later.
    void explode();
};

}  // namespace combat
