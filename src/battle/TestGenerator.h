#pragma once
// The battle controller on "GameMain". It runs the battle's economy clock (a population raise every
// 20 s up to the level's cap, 2 coins every 5 s), makes every hero (heroes appear where "GameMain"
// stands), and ends the battle when a base falls: crystals and progress on a win, the game-over
// panel, the camera shake and an interstitial after every second ending. With `isTesting` on, the
// battle runs by itself in test mode (level code -1): heroes are hired every 4 s and the waves start
// at once.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "combat/UnitTable.h"
#include "engine/Behaviour.h"
#include "engine/ClassInfo.h"
#include "engine/Math.h"
#include "engine/ObjectId.h"
#include "engine/Routine.h"

namespace battle {

class TestGenerator : public eng::Behaviour {
public:
    static constexpr const char* className = "TestGenerator";

    static constexpr float kLaneSpread = 0.1f;  // heroes appear up to this far above or below
    static constexpr int kCrystalsFirstWin = 7;
    static constexpr int kCrystalsRepeatWin = 4;
    static constexpr int kPeopleStep = 5;         // population raise
    static constexpr int kPopulationGapStep = 20; // seconds added to the spacing after each raise
    static constexpr int kCoinGap = 5;            // seconds between coin payments
    static constexpr int kCoinStep = 2;
    static constexpr double kAutoHireSeconds = 4;
    static constexpr double kBattleTimeScale = 1.5;  // the normal battle speed
    static constexpr float kShakeX = 1.0f;           // the end-of-battle shake, world units along x
    static constexpr double kShakeSeconds = 1.0;

    // Hero kinds: the hired ones by their number in the unit table (1..5); 1111 and 1112 are
    // members of the support squad.
    static constexpr int kSquadBlademan = 1111;
    static constexpr int kSquadPistolman = 1112;
    struct HeroKind {
        int heroType;
        std::string templateName;
        std::string cloneName;
        int price;
    };
    // The kind's row; none for any other number.
    std::optional<HeroKind> heroKind(int heroType) const;

    explicit TestGenerator(std::shared_ptr<const combat::UnitTable> units) : units_(std::move(units)) {}

    eng::ObjectId panelTopBar;  // "PanelTopBar", found at start
    eng::ObjectId bg;           // "bg", found at start
    eng::Vec3 bgStartPos;       // where resetPos puts "bg" back
    bool isTesting = false;     // test mode switch (scene data)
    int nTime = 0;              // whole seconds counted by the economy clock
    std::vector<int> maxPeople{20, 30, 50, 100, 100, 120};  // population cap per campaign level
    int addPopuGap = 20;        // spacing of the population checks, s
    eng::ObjectId panelTip;     // not used here
    eng::ObjectId panelGameOver;  // the game-over panel

    static void describe(eng::ClassBuilder<TestGenerator>& c);

    void start() override;

    // Clones the kind's template at this object (up to 0.1 above or below), tells it "startMove",
    // names it after its kind, takes the kind's price, tags it "Player" and asks the top bar to
    // redraw. Does not check the coins or the cap (the hire buttons do). None for an unknown kind
    // or a template missing from the scene.
    eng::ObjectId createHero(int heroType);
    void gameWin();
    void gameFailed();
    void resetPos();

    // The population cap in force for a level code (endless and any other code take the last entry).
    int peopleCap(int level) const;

private:
    eng::Routine testGenerator();
    eng::Routine autoHero();
    // The game-over panel: the assigned one, or the scene's "PanelGameOver" when none is assigned.
    eng::ObjectId gameOverPanel() const;
    void activateGameOver() const;
    void refreshGameOver() const;
    void shakeCamera();
    // Counts the ending and shows an interstitial after every second one of the run.
    void countEnding();
    void refreshTopBar() const;

    std::shared_ptr<const combat::UnitTable> units_;
};

}  // namespace battle
