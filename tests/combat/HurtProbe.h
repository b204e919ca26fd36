#pragma once
// A stand-in for a unit or the house that records every "hurt" it takes, in whole hit points as the
// units take them.
#include <numeric>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/ClassInfo.h"

namespace combattest {

class HurtProbe : public eng::Behaviour {
public:
    std::vector<int> hurts;

    static void describe(eng::ClassBuilder<HurtProbe>& c) { c.message("hurt", &HurtProbe::hurt); }
    void hurt(int cHp) { hurts.push_back(cHp); }
    int total() const { return std::accumulate(hurts.begin(), hurts.end(), 0); }
};

}  // namespace combattest
