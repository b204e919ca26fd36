#pragma once
// A dead hero's debris (a clone of "heropieces"): its five pieces get the same five pushes every
// time.
#include "combat/FivePieces.h"

namespace combat {

class HeroPieces : public FivePieces {
public:
    HeroPieces() : FivePieces(0) {}

    static void describe(eng::ClassBuilder<HeroPieces>& c) { describePieces(c); }
};

}  // namespace combat
