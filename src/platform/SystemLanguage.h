#pragma once
// The device's preferred language, as the platform reports it.
#include <string>

namespace plat {

// The first preferred locale's language code ("en", "de", ...), or "" when the system names none.
std::string systemLanguageName();

}  // namespace plat
