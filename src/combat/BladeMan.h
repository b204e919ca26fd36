#pragma once
// The sword hero (template "blademan"): a close-range blow. All it has of its own are its figures,
// its row "BladeMan" of the unit table (assets/data/units.json).
#include "combat/HeroBase.h"

namespace combat {

class BladeMan : public HeroBase {
public:
    static constexpr const char* className = "BladeMan";
    using HeroBase::HeroBase;


    static void describe(eng::ClassBuilder<BladeMan>& c) { describeHero(c); }
};

}  // namespace combat
