#pragma once
// The sword hero (template "blademan"): a close-range blow; upgrade row 0.
#include "combat/HeroBase.h"

namespace combat {

class BladeMan : public HeroBase {
public:
    static constexpr const char* className = "BladeMan";

    static void describe(eng::ClassBuilder<BladeMan>& c) { describeHero(c); }

    void initOther() override;
};

}  // namespace combat
