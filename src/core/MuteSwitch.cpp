/*
 * Applies a mute change in three steps: sets the flag in GameData, acts on the sound through
 * GameManager, then stores the same number.
 */
#include "core/MuteSwitch.h"

#include "core/GameData.h"
#include "core/GameManager.h"

namespace core {

namespace {

void storeInt(const eng::World& world, const char* key, int value) {
    // Without a configured platform the change is kept in GameData alone.
    if (plat::Platform* p = GameManager::configuredPlatform(world)) p->store.setInt(key, value);
}

}  // namespace

void MuteSwitch::setMusic(eng::World& world, bool muted, const std::string& music) {
    GameData& data = GameData::getInstance(world);
    // Counter to the field's name, 1 means muted and 0 means on.
    data.isSoundOn = muted ? 1 : 0;
    if (muted)
        GameManager::getInstance(world).stopBGMusic();
    else
        GameManager::getInstance(world).playMusic(music, false);
    storeInt(world, "sound", data.isSoundOn);
}

void MuteSwitch::setEffects(eng::World& world, bool muted) {
    GameData& data = GameData::getInstance(world);
    data.isSfxOn = muted ? 1 : 0;
    if (muted) GameManager::getInstance(world).stopAllSFX();
    storeInt(world, "sfx", data.isSfxOn);
}

}  // namespace core
