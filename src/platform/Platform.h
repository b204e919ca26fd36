#pragma once
// The platform services one run of the game reaches, handed to the game once at start-up. The app
// owns every service; this only refers to them.
#include <functional>
#include <string>

#include "engine/Log.h"
#include "platform/AdService.h"
#include "platform/PlatformName.h"
#include "platform/PurchaseService.h"
#include "platform/SettingsStore.h"
#include "platform/SocialService.h"
#include "platform/SystemLanguage.h"

namespace plat {

struct Platform {
    SettingsStore& store;
    AdService& ads;
    SocialService& social;
    eng::Log& log;
    // Folder of the language tables (text resources); relative table names are looked up in it.
    std::string langDir;
    // The device's preferred locales, most preferred first, joined by ':' (systemLanguageName).
    std::function<std::string()> systemLanguage = systemLanguageName;
    // Opens a web address in the player's browser; true when the platform took it. Empty (headless
    // runs and tests): nothing opens and the caller logs what it would have opened.
    std::function<bool(const std::string&)> openUrl = nullptr;
    // The in-app purchase service; null where a run has none (purchases are then unavailable).
    PurchaseService* purchases = nullptr;
    // The platform's name as the purchase glue tells platforms apart ("Linux", "Mac OS X", "iOS").
    std::function<std::string()> platformName = plat::platformName;
};

}  // namespace plat
