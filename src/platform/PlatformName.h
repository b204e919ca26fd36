#pragma once
// The name of the platform the game runs on, as the platform layer reports it.
#include <string>

namespace plat {

// "Linux", "Windows", "Mac OS X", "iOS", "Android", ...
std::string platformName();

}  // namespace plat
