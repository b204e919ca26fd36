/*
 * Turns the current level code and a tick counter into clones of scene templates placed at the
 * base. The tables hold the spawn rules as data: generate() checks that the battle allows a tick
 * and picks a table by level code, run() works out which groups are due and how many members they
 * get, and createZombie() makes one enemy. The routine begun in start() drives this and advances
 * nGameTime, which decides both when groups come and how large some of them grow. The "enemy" tag
 * closes the loop, since the next tick counts tagged objects against the level's limit.
 */
#include "battle/LevelGenerator.h"

#include <algorithm>

#include "combat/EnemyHpBar.h"
#include "combat/UnitFields.h"
#include "core/GameData.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/World.h"

namespace battle {

// One entry of a rule: when it comes, how many members it brings, which kinds they are and how
// they are set apart. The defaults describe a single unspaced member at every tick, so the
// builders below set just what differs.
struct LevelGenerator::Group {
    enum class When { eachTick, drawnPeriod, fixedPeriod, twentyTickStep };
    enum class Spread { none, byIndex, each };

    When when = When::eachTick;
    int periodLo = 0, periodHi = 0;  // drawn: [lo, hi); fixed: lo
    int countPerTicks = 0;           // the tick divided by this (rounded down) adds to the count; 0: nothing
    int countLo = 1, countHi = 2;    // the drawn part of the count, [lo, hi)
    std::vector<int> kinds;          // one picked per zombie, with equal chance; empty: the wind, no zombie
    bool widening = false;           // kind 1 until the battle clock passes 40 s, `kinds` after
    Spread spread = Spread::none;
    float spacing = 0;               // byIndex: member i moves i * spacing along x; each: every member moves it
};

namespace {

using Group = LevelGenerator::Group;
using When = Group::When;
using Spread = Group::Spread;

const std::vector<int> kEarly{1};
const std::vector<int> kMixed{1, 2, 3};

// The kinds' templates, by kind 1..7.
constexpr const char* kTemplates[] = {"zombie1", "faster", "wolf", "thrower", "ghost", "exploder", "gaint"};

Group trickle(int countPerTicks, int lo, int hi, std::vector<int> kinds, bool widening, Spread spread = Spread::none,
              float spacing = 0) {
    Group g;
    g.when = When::eachTick;
    g.countPerTicks = countPerTicks;
    g.countLo = lo;
    g.countHi = hi;
    g.kinds = std::move(kinds);
    g.widening = widening;
    g.spread = spread;
    g.spacing = spacing;
    return g;
}

Group every(When when, int periodLo, int periodHi, int lo, int hi, std::vector<int> kinds,
            Spread spread = Spread::byIndex, float spacing = 0.1f) {
    Group g;
    g.when = when;
    g.periodLo = periodLo;
    g.periodHi = periodHi;
    g.countLo = lo;
    g.countHi = hi;
    g.kinds = std::move(kinds);
    g.spread = spread;
    g.spacing = spacing;
    return g;
}

Group drawn(int periodLo, int periodHi, int lo, int hi, std::vector<int> kinds, Spread spread = Spread::byIndex,
            float spacing = 0.1f) {
    return every(When::drawnPeriod, periodLo, periodHi, lo, hi, std::move(kinds), spread, spacing);
}

// The zero periods are placeholders: for this When, run() takes the period from twentyTickStep()
// and never reads them.
Group giants(int lo, int hi, Spread spread, float spacing = 0.1f) {
    return every(When::twentyTickStep, 0, 0, lo, hi, {7}, spread, spacing);
}

// Sends "startMove" to the wind instead of spawning.
Group wind(int periodLo, int periodHi) { return drawn(periodLo, periodHi, 1, 2, {}, Spread::none, 0); }

const std::vector<Group> kLevel0{
    trickle(0, 1, 2, kEarly, false),
    drawn(10, 20, 1, 4, {1}, Spread::byIndex, -0.1f),
    drawn(8, 12, 1, 3, {2}, Spread::none),
};

const std::vector<Group> kLevel1{
    trickle(0, 1, 3, kEarly, false),
    drawn(8, 12, 8, 12, {1}),
    drawn(4, 8, 1, 4, {2, 3}),
    drawn(6, 15, 1, 3, {3}),
};

const std::vector<Group> kLevel2{
    trickle(0, 1, 3, kMixed, true),
    drawn(5, 12, 5, 8, {1}),
    drawn(15, 30, 15, 20, kMixed),
    drawn(6, 8, 1, 2, {4}, Spread::none),
};

// At tick 45 the trickle brings 45 / 20 = 2 plus a drawn 1 or 2, so 3 or 4 zombies. The fixed
// group comes at ticks 5, 10, 15 and so on, with 2 or 3 of kind 5.
const std::vector<Group> kLevel3{
    trickle(20, 1, 3, kMixed, true, Spread::each, 0.1f),
    drawn(5, 12, 5, 8, {1}),
    drawn(15, 30, 15, 20, kMixed),
    drawn(6, 8, 1, 4, {3, 4}),
    every(When::fixedPeriod, 5, 5, 2, 4, {5}),
    giants(1, 2, Spread::none),
};

const std::vector<Group> kLevel4{
    trickle(10, 2, 4, kMixed, true, Spread::byIndex, 0.1f),
    drawn(5, 12, 6, 8, {1}),
    drawn(15, 30, 15, 20, kMixed),
    drawn(6, 12, 1, 4, {3, 4}),
    drawn(4, 10, 1, 2, {6}, Spread::none),
    giants(1, 3, Spread::byIndex),
};

const std::vector<Group> kLevel5{
    trickle(10, 2, 4, kMixed, true, Spread::byIndex, 0.1f),
    drawn(5, 12, 6, 8, {1}),
    drawn(10, 30, 10, 20, kMixed),
    wind(10, 15),
    drawn(4, 10, 1, 5, {4, 5, 6}),
    giants(1, 3, Spread::byIndex),
};

// The last level's rule without its wind.
const std::vector<Group> kEndless = [] {
    // Reads kLevel5 during static initialisation, so this must stay below that table in the same
    // source file. The wind is recognised by its empty list of kinds.
    std::vector<Group> rule;
    for (const Group& g : kLevel5)
        if (!g.kinds.empty()) rule.push_back(g);
    return rule;
}();

const std::vector<Group> kTest{
    trickle(0, 5, 7, kEarly, false, Spread::byIndex, 0.3f),
};

}  // namespace

void LevelGenerator::describe(eng::ClassBuilder<LevelGenerator>& c) {
    c.field("gate", &LevelGenerator::gate);
    c.field("enemyhppbr", &LevelGenerator::enemyhppbr);
    c.state("OriginHP", &LevelGenerator::OriginHP);
    c.state("current_level", &LevelGenerator::current_level);
    c.field("genGap", &LevelGenerator::genGap);
    c.field("maxLimits", &LevelGenerator::maxLimits);
    c.state("nGameTime", &LevelGenerator::nGameTime);
}

void LevelGenerator::onEnable() {
    const int level = core::GameData::getInstance(world()).cLevel;
    current_level = level;
    eng::GameObject* g = world().get(gate);
    if (level == -2) {
        // Endless mode has no gate: the battle can only end in defeat.
        if (g) g->setActive(false);
        return;
    }
    // Other negative codes, test mode among them, leave the gate and its hit points as the scene
    // has them.
    if (level < 0) return;
    if (g) g->setActive(true);
    // The gate's own table decides; the bar's table stands in for a gate that carries none.
    std::optional<std::vector<int>> table = combat::UnitFields::getInts(world(), gate, "gate_hp");
    eng::GameObject* barObject = world().get(enemyhppbr);
    auto* bar = barObject ? barObject->get<combat::EnemyHpBar>() : nullptr;
    // The bar's table also steps in when the gate's own table is too short for this level.
    if ((!table || static_cast<std::size_t>(level) >= table->size()) && bar) table = bar->HPs;
    // With no usable entry, OriginHP, the gate and the bar all keep the values they had.
    if (!table || static_cast<std::size_t>(level) >= table->size()) return;
    OriginHP = static_cast<float>((*table)[static_cast<std::size_t>(level)]);
    combat::UnitFields::setFloat(world(), gate, "hp", OriginHP);
    if (bar) {
        bar->OriginHP = OriginHP;
        bar->HP = OriginHP;
    }
}

void LevelGenerator::start() { startRoutine("zombieGenerator", zombieGenerator()); }

// The wait comes first, so the first tick runs genGap seconds after the start, with nGameTime
// still 0. The counter also advances when generate() returns early, so a full field doesn't hold
// back the periods or the growth of the trickle.
eng::Routine LevelGenerator::zombieGenerator() {
    for (;;) {
        co_await eng::wait(genGap);
        generate();
        ++nGameTime;
    }
}

int LevelGenerator::enemyLimit(int level) const {
    if (level == -1) return kTestLimit;
    if (level == -2) return kEndlessLimit;
    // The size check covers a maxLimits that has been set shorter than the levels. A limit of 0
    // stops spawning altogether, because even an empty field reaches it.
    if (level >= 0 && level <= 5 && static_cast<std::size_t>(level) < maxLimits.size())
        return maxLimits[static_cast<std::size_t>(level)];
    return 0;
}

// The integer division makes the steps: tick 45 gives 20 - 2 * 2 = 16, tick 140 gives 6, and from
// tick 160 on the floor of 5 holds.
int LevelGenerator::twentyTickStep(int tick) { return std::max(5, 20 - 2 * (tick / 20)); }

const char* LevelGenerator::templateOf(int zombieType) {
    return zombieType >= 1 && zombieType <= 7 ? kTemplates[zombieType - 1] : nullptr;
}

void LevelGenerator::generate() {
    const core::GameData& d = core::GameData::getInstance(world());
    if (d.isLock) return;
    const int limit = enemyLimit(d.cLevel);
    // Checked once per tick, before spawning: a field one short of the limit still gets the whole
    // wave and may end up above it.
    if (static_cast<int>(world().findWithTag("enemy").size()) >= limit) return;
    switch (d.cLevel) {
        case 0: generateLevel0(); break;
        case 1: generateLevel1(); break;
        case 2: generateLevel2(); break;
        case 3: generateLevel3(); break;
        case 4: generateLevel4(); break;
        case 5: generateLevel5(); break;
        case -2: generateEndless(); break;
        case -1: generateTest(); break;
        default: break;
    }
}

void LevelGenerator::generateLevel0() { run(kLevel0); }
void LevelGenerator::generateLevel1() { run(kLevel1); }
void LevelGenerator::generateLevel2() { run(kLevel2); }
void LevelGenerator::generateLevel3() { run(kLevel3); }
void LevelGenerator::generateLevel4() { run(kLevel4); }
void LevelGenerator::generateLevel5() { run(kLevel5); }
void LevelGenerator::generateEndless() { run(kEndless); }
void LevelGenerator::generateTest() { run(kTest); }

// Works in two passes: the first settles a count for each group, with 0 meaning it stays away, and
// the second spawns them in table order.
void LevelGenerator::run(const std::vector<Group>& rule) {
    eng::Random& rnd = random();
    const int tick = nGameTime;
    // Every period and count of this call is drawn before anything spawns.
    std::vector<int> counts(rule.size(), 0);
    for (std::size_t k = 0; k < rule.size(); ++k) {
        const Group& g = rule[k];
        int period = 0;
        switch (g.when) {
            case When::eachTick: break;
            case When::drawnPeriod: period = rnd.range(g.periodLo, g.periodHi); break;
            case When::fixedPeriod: period = g.periodLo; break;
            case When::twentyTickStep: period = twentyTickStep(tick); break;
        }
        // The count is drawn even for a group that turns out not to be due, so the number of draws
        // in this pass doesn't depend on the tick.
        const int count = (g.countPerTicks > 0 ? tick / g.countPerTicks : 0) + rnd.range(g.countLo, g.countHi);
        // Tick 0 is a multiple of every period, so without the lower bound all periodic groups
        // would come at once on the first tick. A period drawn from 8 to 11 can't match before
        // tick 8; at tick 24 only 8 divides it, a chance of 1 in 4, and at tick 40 both 8 and 10
        // do.
        const bool due = g.when == When::eachTick || (tick >= 1 && period > 0 && tick % period == 0);
        counts[k] = due ? count : 0;
    }
    const int clock = core::GameData::getInstance(world()).timeelaspe;
    for (std::size_t k = 0; k < rule.size(); ++k) {
        const Group& g = rule[k];
        if (counts[k] == 0) continue;
        if (g.kinds.empty()) {
            if (const eng::GameObject* w = world().find("wind")) send(w->id(), "startMove", {}, false);
            continue;
        }
        for (int i = 0; i < counts[k]; ++i) {
            int kind = 1;
            // At exactly 40 s a widening group still sends kind 1; the mix starts at 41.
            if (!g.widening || clock > kTrickleWidensAfter)
                kind = g.kinds[static_cast<std::size_t>(rnd.range(0, static_cast<int>(g.kinds.size())))];
            const eng::ObjectId z = createZombie(kind);
            eng::GameObject* o = world().get(z);
            if (!o || g.spread == Spread::none) continue;
            eng::Vec3 p = o->position();
            // By index with spacing 0.1, members 0, 1 and 2 stand at 0, 0.1 and 0.2 from the base;
            // with Spread::each they all shift by the same 0.1.
            p.x += g.spread == Spread::each ? g.spacing : static_cast<float>(i) * g.spacing;
            o->setPosition(p);
        }
    }
}

// An empty id tells run() that nothing was made, whether the kind is out of range, the template
// isn't found or the clone fails; run() then skips the placing and goes on with the next member.
eng::ObjectId LevelGenerator::createZombie(int zombieType) {
    const char* name = templateOf(zombieType);
    if (!name) return {};
    const eng::GameObject* templ = world().find(name);
    if (!templ) return {};
    const float offset = random().range(-kLaneSpread, kLaneSpread);
    const eng::ObjectId z = world().clone(templ->id(), gameObject().position() + eng::Vec3{0, offset, 0});
    if (!z) return {};
    send(z, "startMove", {}, false);
    // The tag is what generate() counts, so a clone without it would escape the level's limit.
    if (eng::GameObject* o = world().get(z)) o->setTag("enemy");
    return z;
}

}  // namespace battle
