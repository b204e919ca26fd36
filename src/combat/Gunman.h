#pragma once
// The rifle hero (template "gunman"): heavy shots from afar. All it has of its own are its figures,
// its row "Gunman" of the unit table (assets/data/units.json).
#include "combat/HeroBase.h"

namespace combat {

class Gunman : public HeroBase {
public:
    static constexpr const char* className = "Gunman";
    using HeroBase::HeroBase;


    static void describe(eng::ClassBuilder<Gunman>& c) { describeHero(c); }
};

}  // namespace combat
