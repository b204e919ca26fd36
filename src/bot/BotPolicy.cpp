/*
 * Chooses one action from a Field and keeps no state, so the same field and policy give the same
 * answer. decide runs common first; if that yields nothing, the policy's own helpers are tried in
 * turn until one returns an action. Throughout, an empty optional means "ask the next rule", and
 * decide turns a final empty one into the none action.
 */
#include "bot/BotPolicy.h"

#include <algorithm>

namespace bot {

namespace {

constexpr const char* kHeroIcons[] = {"h1", "h2", "h3", "h4", "h5"};
constexpr const char* kStrikeIcons[] = {"s1", "s2", "s3"};
constexpr const char* kBox = "superBox";

// What a touch of the icon would accept, short of the population cap.
bool usable(const IconView& i) { return !i.locked && i.ready && i.affordable; }

Action clickIcon(const IconView& i) { return Action::click(std::string(BotPolicy::kIconRow) + i.name); }

// The dearest icon among `names` that passes `ok`; ties go to the later icon of the row.
template <class Names, class Ok>
const IconView* dearest(const Field& f, const Names& names, Ok ok) {
    // Stays null when no name is on the field or passes `ok`. With h1 at 50, h2 at 80 and h3 at 80
    // all passing, h3 wins, because an equal price replaces the earlier pick.
    const IconView* best = nullptr;
    for (const char* n : names)
        if (const IconView* i = f.icon(n); i && ok(*i) && (!best || i->price >= best->price)) best = i;
    return best;
}

bool roomForHero(const Field& f) { return f.population < f.cap; }

// With the house at -3 and the gate at 3 this is 0, so a zombie at -0.1 is in the bot's own half
// and one at 0 is not.
float midField(const Field& f) { return (f.houseX + f.gateX) / 2; }

bool zombieInOwnHalf(const Field& f) {
    return std::any_of(f.zombies.begin(), f.zombies.end(), [&](const UnitView& z) { return z.x < midField(f); });
}

}  // namespace

std::optional<Policy> BotPolicy::parse(std::string_view n) {
    if (n == "greedy") return Policy::greedy;
    if (n == "balanced") return Policy::balanced;
    if (n == "strikes-first") return Policy::strikesFirst;
    return std::nullopt;
}

const char* BotPolicy::name(Policy p) {
    switch (p) {
        case Policy::greedy: return "greedy";
        case Policy::balanced: return "balanced";
        case Policy::strikesFirst: return "strikes-first";
    }
    return "?";
}

bool BotPolicy::meleeIcon(std::string_view icon) { return icon == "h1" || icon == "h5"; }

bool BotPolicy::meleeUnit(std::string_view kind) {
    // The squad's blademen are blademen too.
    return kind == "new_blademan" || kind == "new_sawman";
}

std::optional<Action> BotPolicy::common(const Field& f) {
    // An Action of type none, unlike nullopt, ends the decision: no policy gets to act once the
    // battle is over.
    if (f.battleOver) return Action{};
    if (f.tutorialShowing) return Action::key("escape");
    if (f.boxPanelShowing) return Action::click(kBoxYes);
    if (f.tankDriving) return Action::tap(f.tankX, f.tankY);
    if (const IconView* box = f.icon(kBox); box && f.boxes > 0 && !box->locked && box->ready) {
        // The distance is signed: with the house at -3, any zombie left of -2 presses, including
        // one already past the house.
        const bool pressed = std::any_of(f.zombies.begin(), f.zombies.end(),
                                         [&](const UnitView& z) { return z.x - f.houseX < kPressure; });
        if (pressed) return clickIcon(*box);
    }
    return std::nullopt;
}

std::optional<Action> BotPolicy::hireDearest(const Field& f, int wantMelee) {
    if (!roomForHero(f)) return std::nullopt;
    // A wantMelee of -1 lets both kinds through; otherwise the icon's kind must match 1 for melee
    // or 0 for ranged.
    const IconView* i = dearest(f, kHeroIcons, [&](const IconView& v) {
        return usable(v) && (wantMelee < 0 || meleeIcon(v.name) == (wantMelee == 1));
    });
    return i ? std::optional<Action>(clickIcon(*i)) : std::nullopt;
}

std::optional<Action> BotPolicy::strikeDearest(const Field& f) {
    if (f.zombies.empty()) return std::nullopt;
    const IconView* i = dearest(f, kStrikeIcons, usable);
    return i ? std::optional<Action>(clickIcon(*i)) : std::nullopt;
}

std::optional<Action> BotPolicy::strikeSaving(const Field& f) {
    if (f.zombies.empty()) return std::nullopt;
    // The dearest strike offered, else (while it cools down) the dearest offered one that is ready.
    const IconView* goal = dearest(f, kStrikeIcons, [](const IconView& v) { return !v.locked; });
    // The goal moves only for a cool-down, not for a price. With strikes at 30 and 50, a ready but
    // uncovered 50 stays the goal and nothing is fired; while the 50 cools down, the 30 takes its
    // place.
    if (goal && !goal->ready) goal = dearest(f, kStrikeIcons, [](const IconView& v) { return !v.locked && v.ready; });
    if (goal && usable(*goal)) return clickIcon(*goal);
    return std::nullopt;
}

std::optional<Action> BotPolicy::balancedHire(const Field& f) {
    if (!roomForHero(f)) return std::nullopt;
    // Starting from the house gives an empty field a front too; both counts are then 0 and melee
    // is wanted. With heroes at 0.5, 0 and -1 the front is 0.5, and the one at -1 lies beyond the
    // depth of 1 and isn't counted.
    float front = f.houseX;
    for (const UnitView& h : f.heroes) front = std::max(front, h.x);
    int melee = 0, ranged = 0;
    for (const UnitView& h : f.heroes)
        if (h.x >= front - kFrontDepth) (meleeUnit(h.kind) ? melee : ranged) += 1;
    // Melee holds the line in front of the guns: with none at the front, melee first.
    const int want = melee <= ranged ? 1 : 0;
    if (auto a = hireDearest(f, want)) return a;
    // An offered icon of the wanted kind is ready but not yet covered: save for it.
    const bool saving = dearest(f, kHeroIcons, [&](const IconView& v) {
        // hireDearest has just failed with room under the cap, so an icon passing this test lacks
        // only its price.
        return !v.locked && v.ready && meleeIcon(v.name) == (want == 1);
    }) != nullptr;
    if (saving) return std::nullopt;
    return hireDearest(f, 1 - want);
}

Action BotPolicy::decide(Policy policy, const Field& f) {
    if (auto a = common(f)) return *a;
    std::optional<Action> a;
    switch (policy) {
        case Policy::greedy:
            a = hireDearest(f, -1);
            if (!a) a = strikeDearest(f);
            break;
        case Policy::balanced:
            a = balancedHire(f);
            // No hire may also mean that balancedHire is saving or the cap is reached; a strike
            // can still go out then.
            if (!a && zombieInOwnHalf(f)) a = strikeDearest(f);
            break;
        case Policy::strikesFirst:
            a = strikeSaving(f);
            if (!a) a = hireDearest(f, -1);
            break;
    }
    return a.value_or(Action{});
}

}  // namespace bot
