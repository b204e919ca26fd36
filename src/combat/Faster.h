#pragma once
// The runner (template "faster"): twice the plain zombie's pace and far tougher.
#include "combat/EnemyBase.h"

namespace combat {

class Faster : public EnemyBase {
public:
    static constexpr const char* className = "Faster";

    static void describe(eng::ClassBuilder<Faster>& c) { describeEnemy(c); }

    void initOther() override;
};

}  // namespace combat
