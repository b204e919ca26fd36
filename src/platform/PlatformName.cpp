/*
 * Returns SDL's own name for the running platform, copied into a string.
 */
#include "platform/PlatformName.h"

#include <SDL.h>

namespace plat {

std::string platformName() { return SDL_GetPlatform(); }

}  // namespace plat
