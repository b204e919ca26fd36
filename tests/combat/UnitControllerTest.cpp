// The units' animation controllers under assets/anim/units answer the triggers the unit code fires
// and call the blow relay from their attack clip.
#include <gtest/gtest.h>

#include <string>

#include "engine/AnimationControllerCache.h"

namespace {

TEST(UnitControllerTest, EveryKindAnswersItsTriggersAndStrikesFromItsAttack) {
    eng::AnimationControllerCache cache(std::string(GB_SOURCE_DIR) + "/assets/anim");
    const char* heroes[] = {"blademan", "pistolman", "bombman", "gunman", "sawman"};
    const char* zombies[] = {"zombie1", "faster", "wolf", "thrower", "ghost", "exploder", "gaint"};
    auto check = [&](const std::string& kind, const char* moveTrigger) {
        SCOPED_TRACE(kind);
        const auto c = cache.get("units/" + kind + ".json");
        const int attack = c->transitionFor(c->startState(), "attack");
        ASSERT_GE(attack, 0);
        EXPECT_GE(c->transitionFor(attack, moveTrigger), 0);
        int strikes = 0;
        for (const auto& e : c->clips()[c->states()[attack].clip].events) strikes += e.method == "attackTrigger";
        EXPECT_EQ(strikes, 1);
    };
    for (const char* k : heroes) check(k, "walk");
    for (const char* k : zombies) check(k, "run");
}

}  // namespace
