#pragma once
// The plain zombie (template "zombie1"): slow, weak, cheap. All it has of its own are its figures,
// its row "zombieLv1" of the unit table (assets/data/units.json); its hit points are its template's.
#include "combat/EnemyBase.h"

namespace combat {

class zombieLv1 : public EnemyBase {
public:
    static constexpr const char* className = "zombieLv1";
    using EnemyBase::EnemyBase;


    static void describe(eng::ClassBuilder<zombieLv1>& c) { describeEnemy(c); }
};

}  // namespace combat
