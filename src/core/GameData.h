#pragma once
// The game record: the player's progress and the battle in progress. One record lives for the whole
// run (it survives every scene change) in the run's GameSession; every part of the game reads and
// writes its fields directly. Which fields the settings store keeps is the service hub's business
// (GameManager). The record's class-level fields (isAds, lastWindow) live beside it in the session.
#include <array>
#include <string>

namespace eng {
class World;
}  // namespace eng

namespace plat {
struct Platform;
}  // namespace plat

namespace core {

class GameSession;

// One hero's upgrade levels: [0] health, [1] damage, [2] speed; each 0..GameData::kMaxUpgradeLevel,
// +10 % per level.
using UpgradeState = std::array<int, 3>;

class GameData {
public:
    // The one record of the game running in `world` (its session's); every call returns the same
    // record. Throws std::logic_error when the world has no session.
    static GameData& getInstance(const eng::World& world);

    // The highest upgrade level of any of a hero's three rows: each row has this many steps, one
    // crystal each. A stored level above it is read as this.
    static constexpr int kMaxUpgradeLevel = 6;

    // --- progress and battle, in declaration order ("init" marks what init() resets)
    int isSoundOn = 0;  // music mute: non-zero silences the music (stored "sound")
    int isSfxOn = 0;    // effects mute: non-zero silences the effects (stored "sfx")
    UpgradeState heroBaseState{0, 0, 0};  // the all-zero state ResetUpgrades hands out
    UpgradeState hero0State{0, 0, 0};
    UpgradeState hero1State{0, 0, 0};
    UpgradeState hero2State{0, 0, 0};
    UpgradeState hero3State{0, 0, 0};
    UpgradeState hero4State{0, 0, 0};
    float timeScale = 1.5f;  // the speed a pause returns to; init: 1.0
    bool isLock = false;     // init; the battle is won and locked
    int cLevel = 0;          // level code: 0..5 campaign, -1 test mode, -2 endless
    int totalLevel = 6;      // campaign levels; never changes
    int levelPassed = 0;     // campaign levels won = code of the first level not yet won
    int coin = 0;            // init: 100
    int nPeople = 0;         // init; heroes alive, counted against the cap
    int people = 5;          // init: 5; population cap
    int rage = 0;            // init; support points
    int timeelaspe = 0;      // init; battle time in whole game seconds
    int nCrystalTotal = 0;   // refund of the last ResetUpgrades
    int nCrystal = 0;        // crystals owned (stored "cystalnum")
    int nSuperBox = 0;       // support boxes owned (stored "nSuperBox")
    int heroBuild = 0;       // init; heroes hired by icon in this battle
    int heroDied = 0;        // init
    int enemyKilled = 0;     // init
    int beKilled = 0;        // init; kept, never used
    int unitScore = 0;       // init
    int otherScore = 0;      // init
    int bestScore = 0;       // final score of the last finished battle; not stored
    bool gate_destroyed = false;  // init
    bool upgrade_crystal = false;  // kept, never used
    bool reset_upgrades = false;   // kept, never used
    int rewarded_video_type = 0;   // 1 two crystals, 2 upgrade reset with refund, else nothing
    int ads_counter = 0;           // battles ended in this run; not stored
    bool isPause = false;    // init; the battle clock counts only while false
    bool isWin = false;      // init
    bool isFail = false;     // init

    // The level a battle scene loaded to start at once (fade code 3) plays, when a player chose it
    // (a night replayed from the campaign map, the same night again after a retry, endless mode as
    // -2); kNoPick leaves the choice to the start menu: the first night not yet won. The start menu
    // takes it once. Not reset by init(), which runs during the fade that carries it.
    static constexpr int kNoPick = -100;
    int pickedLevel = kNoPick;

    // Resets the battle fields; progress, cLevel, bestScore and ads_counter stay.
    void init();
    // Every hero back to level 0 with one crystal refunded per level; writes the five states and
    // the new balance to the settings store without flushing it. The balance stops at Tally::kMax.
    void ResetUpgrades();
    // The language the system prefers, as a core::Languages index: the first of the platform's
    // preferred locales that the game speaks, else 0 (English); 0 outside a game session.
    int GetSystemLaguage() const;

    // Hero index 0..4 -> its upgrade state; null for any other index.
    UpgradeState* heroState(int index);
    // "hero" + index + "state": the settings key of a hero's upgrade state.
    static std::string heroStateKey(int index);

private:
    friend class GameSession;
    // The platform of the session holding this record; null for a record made on its own, which
    // then cannot reset upgrades.
    plat::Platform* platform_ = nullptr;
};

}  // namespace core
