#pragma once
// A dead hero's debris (a clone of "heropieces", made where the hero fell). The message "explode"
// bursts its five pieces with the same five pushes every time.
#include <array>

#include "engine/Behaviour.h"
#include "engine/ClassInfo.h"
#include "engine/Math.h"
#include "engine/ObjectId.h"

namespace combat {

class HeroPieces : public eng::Behaviour {
public:
    // The push of each piece p1..p5, in force units.
    static constexpr std::array<eng::Vec2, 5> kPushes{{{0, 200}, {-20, 220}, {20, 300}, {20, 250}, {-20, 300}}};

    // The pieces, found when the burst happens.
    eng::ObjectId p1, p2, p3, p4, p5;

    static void describe(eng::ClassBuilder<HeroPieces>& c) {
        c.state("p1", &HeroPieces::p1);
        c.state("p2", &HeroPieces::p2);
        c.state("p3", &HeroPieces::p3);
        c.state("p4", &HeroPieces::p4);
        c.state("p5", &HeroPieces::p5);
        c.message("explode", &HeroPieces::explode);
    }

    // The burst: pieces dynamic, pushed, and the whole object removed two seconds later.
    void explode();
};

}  // namespace combat
