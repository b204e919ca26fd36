#pragma once
// A dead zombie's debris (a clone of "zombiepieces"): each push gets a random sideways part r
// (0..39, drawn per piece), so the pieces lean right.
#include "combat/FivePieces.h"

namespace combat {

class Zombiepieces : public FivePieces {
public:
    static constexpr int kSidewaysDraws = 40;  // r is drawn from [0, 40)

    Zombiepieces() : FivePieces(kSidewaysDraws) {}

    static void describe(eng::ClassBuilder<Zombiepieces>& c) { describePieces(c); }
};

}  // namespace combat
