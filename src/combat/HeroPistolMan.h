#pragma once
// The pistol hero (template "pistolman"): shoots from a middle distance. All it has of its own are
// its figures, its row "HeroPistolMan" of the unit table (assets/data/units.json).
#include "combat/HeroBase.h"

namespace combat {

class HeroPistolMan : public HeroBase {
public:
    static constexpr const char* className = "HeroPistolMan";
    using HeroBase::HeroBase;


    static void describe(eng::ClassBuilder<HeroPistolMan>& c) { describeHero(c); }
};

}  // namespace combat
