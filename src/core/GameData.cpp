/*
 * Gives access to the session's record and holds the operations that touch many of its fields at
 * once. The upgrade code works through heroState and heroStateKey, which map the same index to the
 * levels in memory and to their settings key.
 */
#include "core/GameData.h"

#include <stdexcept>

#include "core/GameSession.h"
#include "core/Languages.h"
#include "core/Tally.h"
#include "platform/Platform.h"

namespace core {

GameData& GameData::getInstance(const eng::World& world) { return GameSession::of(world).record; }

void GameData::init() {
    timeScale = 1.0f;
    isLock = false;
    coin = 100;
    nPeople = 0;
    people = 5;
    rage = 0;
    timeelaspe = 0;
    heroBuild = 0;
    heroDied = 0;
    enemyKilled = 0;
    beKilled = 0;
    unitScore = 0;
    otherScore = 0;
    gate_destroyed = false;
    isPause = false;
    isWin = false;
    isFail = false;
}

void GameData::ResetUpgrades() {
    plat::Platform* platform = platform_;
    if (!platform) throw std::logic_error("GameData::ResetUpgrades on a record outside a game session");
    // One crystal was paid for every level.
    nCrystalTotal = 0;
    // The levels must be summed before they are zeroed below, or the refund would be 0. Levels {2,
    // 1, 0} and {0, 3, 0} refund 6, turning a balance of 4 into 10.
    for (int i = 0; i < 5; ++i)
        for (int level : *heroState(i)) nCrystalTotal = Tally::add(nCrystalTotal, level);
    for (int i = 0; i < 5; ++i) platform->store.setString(heroStateKey(i), "0_0_0");
    for (int i = 0; i < 5; ++i) *heroState(i) = heroBaseState;
    nCrystal = Tally::add(nCrystal, nCrystalTotal);
    platform->store.setInt("cystalnum", nCrystal);
}

int GameData::GetSystemLaguage() const {
    plat::Platform* platform = platform_;
    return platform && platform->systemLanguage ? Languages::ofLocales(platform->systemLanguage()) : 0;
}

// The pointer leads into the record itself, so writing through it changes the hero's levels.
// Callers with an index outside 0..4 must check for null.
UpgradeState* GameData::heroState(int index) {
    switch (index) {
    case 0: return &hero0State;
    case 1: return &hero1State;
    case 2: return &hero2State;
    case 3: return &hero3State;
    case 4: return &hero4State;
    default: return nullptr;
    }
}

std::string GameData::heroStateKey(int index) { return "hero" + std::to_string(index) + "state"; }

}  // namespace core
