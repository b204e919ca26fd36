#pragma once
// The pistol hero (template "pistolman"): shoots at zombies up to 1.8 units ahead; upgrade row 1.
#include "combat/HeroBase.h"

namespace combat {

class HeroPistolMan : public HeroBase {
public:
    static constexpr const char* className = "HeroPistolMan";

    static void describe(eng::ClassBuilder<HeroPistolMan>& c) { describeHero(c); }

    void initOther() override;
};

}  // namespace combat
