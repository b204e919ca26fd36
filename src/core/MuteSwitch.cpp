#include "core/MuteSwitch.h"

#include "core/GameData.h"
#include "core/GameManager.h"

namespace core {

namespace {

void storeInt(const char* key, int value) {
    if (plat::Platform* p = GameManager::configuredPlatform()) p->store.setInt(key, value);
}

}  // namespace

void MuteSwitch::setMusic(bool muted, const std::string& music) {
    GameData& data = GameData::getInstance();
    data.isSoundOn = muted ? 1 : 0;
    if (muted)
        GameManager::getInstance().stopBGMusic();
    else
        GameManager::getInstance().playMusic(music, false);
    storeInt("sound", data.isSoundOn);
}

void MuteSwitch::setEffects(bool muted) {
    GameData& data = GameData::getInstance();
    data.isSfxOn = muted ? 1 : 0;
    if (muted) GameManager::getInstance().stopAllSFX();
    storeInt("sfx", data.isSfxOn);
}

}  // namespace core
