#include "platform/SystemLanguage.h"

#include <SDL.h>

namespace plat {

std::string systemLanguageName() {
    SDL_Locale* locales = SDL_GetPreferredLocales();
    if (!locales) return {};
    std::string name = locales[0].language ? locales[0].language : "";
    SDL_free(locales);
    return name;
}

}  // namespace plat
