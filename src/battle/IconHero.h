#pragma once
// One icon of the battle screen's row: "h1".."h5" hire a hero of kind 1..5 for coins, "s1".."s3"
// spend support points on the hero squad, the tank and the aeroplane, and "superBox" opens the
// support-box confirmation. The icon's object name decides which.
//
// A touch is served only when the level has unlocked the icon, its cool-down mask has drained and
// (heroes and strikes) the price is covered; heroes also need room under the population cap. The
// mask ("iconmask", a fill image) is refilled by an accepted touch and drains one `cooltime` per
// physics step, so cool-downs follow the game speed and stop while the game is paused. The icon's
// own image is drawn opaque while its price is covered and half transparent otherwise; the
// touch test reads that opacity, so affordability is what the last physics step saw.
//
// Refusals are silent except for two tips: a locked icon shows "notUnlocked" with the campaign
// level (counted from 1) that unlocks it, a full population shows "PeopleReachLimit".
//
// A hero icon's figures (kind, price, cool-down, unlock level, score) are its hero kind's row of the
// unit table; the strike and support-box icons' are their own, below. The icon's child "price"
// shows the price from start on.
#include <memory>
#include <optional>
#include <string>

#include "combat/UnitTable.h"

#include "engine/Behaviour.h"
#include "engine/ClassInfo.h"
#include "engine/ObjectId.h"

namespace eng {
class UiImage;
}

namespace battle {

class TestGenerator;

class IconHero : public eng::Behaviour {
public:
    static constexpr const char* className = "IconHero";
    static constexpr float kAffordableAlpha = 1.0f;
    static constexpr float kUnaffordableAlpha = 0.5f;

    // What an icon is, by its object name.
    enum class Pays { coin, rage, nothing };
    struct Kind {
        std::string name;
        int heroType;     // 1..5 for the hero icons, 0 otherwise
        int unlockLevel;  // lowest campaign level code that offers it; kAlways for every level code
        Pays pays;
        int cost;         // in coins or support points
        float drain;      // fill fraction drained per physics step
        int score;        // unitScore for heroes, otherScore for the others
    };
    static constexpr int kAlways = combat::HireFigures::kAlways;
    static constexpr int kEndlessLevel = -2;
    // The row of a strike or support-box icon by its name; null for any other name.
    static const Kind* kindOf(const std::string& iconName);
    // The row of any icon by its name, hero icons from `units`; none for any other name.
    static std::optional<Kind> kindOf(const combat::UnitTable& units, const std::string& iconName);
    // Whether the icon is offered at that level code (endless offers every icon, test mode -1 only
    // the two first heroes).
    static bool isUnlocked(const Kind& kind, int level);
    // The level shown by the locked tip: the campaign level, counted from 1, that unlocks it.
    static int tipLevel(const Kind& kind) { return kind.unlockLevel + 1; }

    eng::ObjectId mask;       // the child "iconmask", found at start
    eng::ObjectId maskImage;  // the object whose image is the mask: fill 1 just used, 0 ready
    bool clearMask = false;   // the mask drains only while set (from start on)
    float cooltime = 1;       // fill drained per physics step; set from the icon's name at start
    eng::ObjectId img;        // this object, whose image shows affordability by its opacity
    eng::ObjectId panelTip;   // the tip panel (scene data; else the scene's "PanelTip")
    eng::ObjectId PanelTopBar;  // "PanelTopBar", found at start
    eng::ObjectId generator;    // "GameMain", whose TestGenerator hires the heroes; found at start
    // The support-box confirmation panel (scene data; else the scene's "PanelConfirmSupport").
    eng::ObjectId PanelConfirmSupport;

    static void describe(eng::ClassBuilder<IconHero>& c);

    explicit IconHero(std::shared_ptr<const combat::UnitTable> units) : units_(std::move(units)) {}

    void start() override;
    void fixedUpdate() override;
    // The player touched the icon (its button calls this).
    void touchme();
    // Room under the population cap for one more hero.
    bool isHirable() const;

private:
    // The icon's row, worked out from its name and kept while the name stays (the tables do not
    // change while the game runs): every physics step asks it.
    const std::optional<Kind>& kind() const;
    void showPrice(const Kind& k);
    eng::UiImage* maskOf() const;
    eng::UiImage* imageOf() const;
    TestGenerator* battleController() const;
    bool readyAndAffordable() const;
    // Shows the tip panel with one message (and its argument, if any).
    void showTip(const std::string& message, eng::Value arg = {});
    void startCooling();
    void showOpacity(float alpha);
    void refreshTopBar() const;

    void touchHero(const Kind& k);
    void touchStrike(const Kind& k);
    void touchSupportBox();
    void fireSquad();

    std::shared_ptr<const combat::UnitTable> units_;
    mutable std::optional<Kind> kind_;
    mutable std::string kindFor_;  // the name kind_ was worked out for
    mutable bool kindKnown_ = false;
};

}  // namespace battle
