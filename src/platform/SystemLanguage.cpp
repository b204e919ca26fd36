/*
 * Builds the language list from SDL's locales and turns to the environment only when that list
 * stays empty.
 */
#include "platform/SystemLanguage.h"

#include <SDL.h>

#include <cstdlib>

namespace plat {

std::string systemLocaleFromEnvironment(const std::function<const char*(const char*)>& getenv) {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = getenv(name);
        // An empty variable counts as unset: LC_ALL="" with LANG="fr_FR.UTF-8" gives
        // "fr_FR.UTF-8", while LC_ALL="C" gives "" whatever LANG says.
        if (!v || !*v) continue;
        const std::string locale = v;
        // The first one set decides, even when it names no language.
        if (locale == "C" || locale == "POSIX" || locale.rfind("C.", 0) == 0 || locale.find(':') != std::string::npos)
            return {};
        return locale;
    }
    return {};
}

std::string systemLanguageName() {
    std::string list;
    if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
        // The array ends with an entry whose language is null.
        for (const SDL_Locale* l = locales; l->language; ++l) {
            if (!list.empty()) list += ':';
            list += l->language;
            if (l->country) list.append("_").append(l->country);
        }
        SDL_free(locales);
    }
    if (!list.empty()) return list;
    return systemLocaleFromEnvironment([](const char* name) { return std::getenv(name); });
}

}  // namespace plat
