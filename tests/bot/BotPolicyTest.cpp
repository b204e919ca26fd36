// The bot's three policies on a small fixed field: which icon, key or tap each picks for given
// coins, points, cool-downs and units. The field is set up by hand as a look at the screen gives it.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "bot/BotPolicy.h"

namespace {

using bot::Action;
using bot::Field;
using bot::IconView;
using bot::Policy;

// Every icon of the row at its price, ready, offered from `level` on as the campaign offers them
// (the bomb hero and the squad at level 1, the gun hero and the tank at 2, the saw hero and the
// aeroplane at 3), affordable as the coins and points cover their prices.
Field field(int level, int coins, int points) {
    struct Row {
        const char* name;
        int price;
        int unlock;
        bool paysPoints;
    };
    const Row rows[] = {{"h1", 20, 0, false},     {"h2", 40, 0, false},     {"h3", 100, 1, false},
                        {"h4", 80, 2, false},     {"h5", 200, 3, false},    {"s1", 1500, 1, true},
                        {"s2", 2000, 2, true},    {"s3", 1000, 3, true},    {"superBox", 0, 1, false}};
    Field f;
    f.coins = coins;
    f.points = points;
    f.population = 0;
    f.cap = 5;
    for (const Row& r : rows)
        f.icons.push_back(IconView{r.name, r.price, level < r.unlock, true, (r.paysPoints ? points : coins) >= r.price});
    f.zombies = {{"zombie1", 2.0f}};
    return f;
}

IconView& icon(Field& f, const std::string& name) {
    for (IconView& i : f.icons)
        if (i.name == name) return i;
    throw std::logic_error("no icon " + name);
}

const Action kNothing{};
Action click(const std::string& icon) { return Action::click("Icons/" + icon); }

TEST(BotPolicy, PicksTheIconEachPolicyWouldTouch) {
    struct Case {
        const char* what;
        Policy policy;
        Field f;
        std::function<void(Field&)> change;
        Action expected;
    } cases[] = {
        // Greedy: the dearest hero covered, offered and cooled down; then the dearest strike.
        {"greedy, 90 coins at level 2: the gun hero (80), not the bomb hero (100)", Policy::greedy, field(2, 90, 0), {}, click("h4")},
        {"greedy, 250 coins at level 3: the saw hero", Policy::greedy, field(3, 250, 0), {}, click("h5")},
        {"greedy, the saw hero cooling down: the bomb hero", Policy::greedy, field(3, 250, 0),
         [](Field& f) { icon(f, "h5").ready = false; }, click("h3")},
        {"greedy, the saw hero locked at level 2 with 250 coins: the bomb hero", Policy::greedy, field(2, 250, 0), {}, click("h3")},
        {"greedy, no room under the cap: the dearest strike covered", Policy::greedy, field(3, 250, 1600),
         [](Field& f) { f.population = f.cap; }, click("s1")},
        {"greedy, no room and no zombie: nothing", Policy::greedy, field(3, 250, 1600),
         [](Field& f) { f.population = f.cap; f.zombies.clear(); }, kNothing},
        {"greedy, 10 coins: nothing", Policy::greedy, field(0, 10, 0), {}, kNothing},
        // Balanced: the kind the front lacks; heroes far behind the front do not count.
        {"balanced, two gunmen at the front: the saw hero", Policy::balanced, field(3, 250, 0),
         [](Field& f) { f.heroes = {{"new_gunman", 0.0f}, {"new_pistolman", -0.5f}}; }, click("h5")},
        {"balanced, two blademen at the front: the bomb hero", Policy::balanced, field(3, 250, 0),
         [](Field& f) { f.heroes = {{"new_blademan", 0.0f}, {"new_sawman", -0.2f}}; }, click("h3")},
        {"balanced, gunmen far behind a blademan: ranged is lacking at the front", Policy::balanced, field(3, 250, 0),
         [](Field& f) { f.heroes = {{"new_blademan", 1.0f}, {"new_gunman", -1.5f}, {"new_gunman", -2.0f}}; }, click("h3")},
        {"balanced, melee at the front and 30 coins: saves for the pistol hero", Policy::balanced, field(0, 30, 0),
         [](Field& f) { f.heroes = {{"new_blademan", 0.0f}}; }, kNothing},
        {"balanced, every ranged icon cooling down: the blade hero after all", Policy::balanced, field(0, 30, 0),
         [](Field& f) {
             f.heroes = {{"new_blademan", 0.0f}};
             icon(f, "h2").ready = false;
         },
         click("h1")},
        {"balanced, no room, zombies only in their own half: no strike", Policy::balanced, field(3, 0, 1600),
         [](Field& f) { f.population = f.cap; }, kNothing},
        {"balanced, no room, a zombie in its own half: the dearest strike", Policy::balanced, field(3, 0, 1600),
         [](Field& f) { f.population = f.cap; f.zombies = {{"zombie1", -1.0f}}; }, click("s1")},
        // Strikes first: the points are kept for the dearest strike on offer.
        {"strikes-first, 1600 points with the tank on offer: saves them, hires", Policy::strikesFirst, field(3, 250, 1600), {},
         click("h5")},
        {"strikes-first, 2100 points: the tank before any hero", Policy::strikesFirst, field(3, 250, 2100), {}, click("s2")},
        {"strikes-first, the tank cooling down: the squad", Policy::strikesFirst, field(3, 250, 1600),
         [](Field& f) { icon(f, "s2").ready = false; }, click("s1")},
        {"strikes-first at level 1: the squad is the dearest on offer", Policy::strikesFirst, field(1, 0, 1600), {}, click("s1")},
        // What comes before any policy.
        {"the tutorial in front: the back key", Policy::greedy, field(0, 250, 0), [](Field& f) { f.tutorialShowing = true; },
         Action::key("escape")},
        {"the box confirmation waiting: yes", Policy::balanced, field(3, 250, 0), [](Field& f) { f.boxPanelShowing = true; },
         Action::click("PanelConfirmSupport/panel/btnYes")},
        {"the tank driving: a tap on it", Policy::strikesFirst, field(3, 250, 0),
         [](Field& f) { f.tankDriving = true; f.tankX = -1.25f; f.tankY = -1.3f; }, Action::tap(-1.25f, -1.3f)},
        {"a box in stock and a zombie at the house: the support box", Policy::greedy, field(3, 250, 0),
         [](Field& f) { f.boxes = 1; f.zombies = {{"zombie1", f.houseX + 0.5f}}; }, click("superBox")},
        {"no box in stock, a zombie at the house: a hire", Policy::greedy, field(3, 250, 0),
         [](Field& f) { f.zombies = {{"zombie1", f.houseX + 0.5f}}; }, click("h5")},
        {"the battle over: nothing", Policy::greedy, field(3, 250, 2100), [](Field& f) { f.battleOver = true; }, kNothing},
    };
    for (Case& c : cases) {
        if (c.change) c.change(c.f);
        const Action got = bot::BotPolicy::decide(c.policy, c.f);
        EXPECT_EQ(got, c.expected) << c.what << ": got type " << static_cast<int>(got.type) << " '" << got.target << "' at "
                                   << got.x << "," << got.y;
    }
}

TEST(BotPolicy, NamesReadBackAndUnknownOnesAreRefused) {
    for (Policy p : {Policy::greedy, Policy::balanced, Policy::strikesFirst})
        EXPECT_EQ(bot::BotPolicy::parse(bot::BotPolicy::name(p)), p);
    for (const char* bad : {"", "Greedy", "strikes_first", "greedy "}) EXPECT_FALSE(bot::BotPolicy::parse(bad)) << bad;
}

}  // namespace
