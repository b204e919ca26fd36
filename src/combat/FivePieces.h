#pragma once
// The burst of a dead unit's debris (a clone of "heropieces" or "zombiepieces", made where the unit
// fell): the message "explode" makes its five pieces p1..p5 dynamic, pushes each once and removes
// the object two seconds later (DebrisBurst). Every piece has its own push; a kind may add a
// random sideways part to each, drawn anew per piece.
#include <array>

#include "engine/Behaviour.h"
#include "engine/ClassInfo.h"
#include "engine/Math.h"
#include "engine/ObjectId.h"

namespace combat {

class FivePieces : public eng::Behaviour {
public:
    // The push of each piece p1..p5 before any sideways part is added to x, in force units.
    static constexpr std::array<eng::Vec2, 5> kPushes{{{0, 200}, {-20, 220}, {20, 300}, {20, 250}, {-20, 300}}};

    // The pieces, found when the burst happens.
    eng::ObjectId p1, p2, p3, p4, p5;

    template <class B>
    static void describePieces(eng::ClassBuilder<B>& c) {
        c.state("p1", &FivePieces::p1);
        c.state("p2", &FivePieces::p2);
        c.state("p3", &FivePieces::p3);
        c.state("p4", &FivePieces::p4);
        c.state("p5", &FivePieces::p5);
        c.message("explode", &FivePieces::explode);
    }

    void explode();

protected:
    // `sidewaysDraws`: the sideways part r of each push is drawn from [0, sidewaysDraws); 0 draws
    // nothing (and takes nothing from the random source).
    explicit FivePieces(int sidewaysDraws) : sidewaysDraws_(sidewaysDraws) {}

private:
    int sidewaysDraws_;
};

}  // namespace combat
