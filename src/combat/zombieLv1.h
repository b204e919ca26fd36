#pragma once
// The plain zombie (template "zombie1"): slow, weak, cheap.
#include "combat/EnemyBase.h"

namespace combat {

class zombieLv1 : public EnemyBase {
public:
    static constexpr const char* className = "zombieLv1";

    static void describe(eng::ClassBuilder<zombieLv1>& c) { describeEnemy(c); }

    void initOther() override;
};

}  // namespace combat
