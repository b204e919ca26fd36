#pragma once
// The bot's three ways of playing, each a choice of one action from one look at the field.
//
// Every policy first clears what stands in front of the field (the tutorial: the back key; the
// support-box confirmation: yes), taps the tank while it drives (each tap fires), and opens a
// support box when one is in stock and a zombie presses within kPressure of the house. Then:
//   greedy         hires the dearest hero it can, else fires the dearest strike it can while
//                  zombies are on the field;
//   balanced       keeps the front (heroes within kFrontDepth of the foremost) a mix of melee and
//                  ranged: it hires the dearest hero of the kind the front lacks, saving for one
//                  when none is covered, and takes the other kind only when every icon of the
//                  wanted kind cools down; it strikes only when zombies stand in its own half;
//                  strikes-first  looks at strikes before heroes and saves its points for the
//                  dearest strike the level offers (the next dearest only while that one cools
//                  down); its hires are the greedy ones.
// "Can" means what a touch would accept: offered (no lock mark), cooled down, the price covered,
// and for heroes room under the population cap.
#include <optional>
#include <string>
#include <string_view>

#include "bot/Field.h"

namespace bot {

enum class Policy { greedy, balanced, strikesFirst };

struct Action {
    enum class Type { none, click, tap, key };
    Type type = Type::none;
    std::string target;  // click: the object's path; key: the key's name
    float x = 0, y = 0;  // tap: the world point

    static Action click(std::string path) { return {Type::click, std::move(path), 0, 0}; }
    static Action key(std::string name) { return {Type::key, std::move(name), 0, 0}; }
    static Action tap(float px, float py) { return {Type::tap, {}, px, py}; }
    bool operator==(const Action&) const = default;
};

class BotPolicy {
public:
    // A zombie this close to the house (world units) makes the bot open a support box.
    static constexpr float kPressure = 1.0f;
    // Heroes this far behind the foremost one (world units) count as the front.
    static constexpr float kFrontDepth = 1.0f;
    // The object path of every icon, below the scene root.
    static constexpr const char* kIconRow = "Icons/";
    static constexpr const char* kBoxYes = "PanelConfirmSupport/panel/btnYes";

    // The names on the command line and in reports: "greedy", "balanced", "strikes-first".
    static std::optional<Policy> parse(std::string_view name);
    static const char* name(Policy p);
    // Whether a hero of that icon fights in melee (the blade and the saw).
    static bool meleeIcon(std::string_view icon);
    // Whether a unit of that kind on the field fights in melee.
    static bool meleeUnit(std::string_view kind);

    static Action decide(Policy policy, const Field& field);

private:
    static std::optional<Action> common(const Field& field);
    static std::optional<Action> hireDearest(const Field& field, int wantMelee /* -1 any, 0 ranged, 1 melee */);
    static std::optional<Action> strikeDearest(const Field& field);
    static std::optional<Action> strikeSaving(const Field& field);
    static std::optional<Action> balancedHire(const Field& field);
};

}  // namespace bot
