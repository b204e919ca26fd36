#pragma once
// The enemy gate: a zombie unit that stands still and only takes damage. The scene object must be
// named "gate": that name skips the unit start-up (so it never moves, looks or strikes and keeps
// the class values) and makes its death mark the battle as won (GameData::gate_destroyed). Its hit
// points are set by the wave generator from `gate_hp` before the battle starts.
#include <vector>

#include "combat/EnemyBase.h"

namespace combat {

class Gate : public EnemyBase {
public:
    static constexpr const char* className = "Gate";
    using EnemyBase::EnemyBase;

    std::vector<int> gate_hp;  // full hit points per campaign level (0..5); scene data


    static void describe(eng::ClassBuilder<Gate>& c) {
        describeEnemy(c);
        c.field("gate_hp", &Gate::gate_hp);
    }
};

}  // namespace combat
