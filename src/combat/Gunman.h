#pragma once
// The rifle hero (template "gunman"): heavier shots at zombies up to 3 units ahead; upgrade row 3.
#include "combat/HeroBase.h"

namespace combat {

class Gunman : public HeroBase {
public:
    static constexpr const char* className = "Gunman";

    static void describe(eng::ClassBuilder<Gunman>& c) { describeHero(c); }

    void initOther() override;
};

}  // namespace combat
