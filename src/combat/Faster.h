#pragma once
// The runner (template "faster"): twice the plain zombie's pace and far tougher. All it has of its
// own are its figures, its row "Faster" of the unit table; its hit points are its template's.
#include "combat/EnemyBase.h"

namespace combat {

class Faster : public EnemyBase {
public:
    static constexpr const char* className = "Faster";
    using EnemyBase::EnemyBase;


    static void describe(eng::ClassBuilder<Faster>& c) { describeEnemy(c); }
};

}  // namespace combat
