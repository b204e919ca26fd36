#pragma once
// The device's preferred languages, as the platform reports them.
#include <functional>
#include <string>

namespace plat {

// The preferred locales, most preferred first, joined by ':' ("de_DE:en"), or "" when the system
// names none: SDL's preferred locales when it reports any, else the POSIX locale of messages
// (systemLocaleFromEnvironment).
std::string systemLanguageName();

// The POSIX locale that messages are shown in, from the environment as `getenv` reads it: LC_ALL
// when set and not empty, else LC_MESSAGES, else LANG; "" when that is unset, "C" or "POSIX"
// (no language) or holds a ':' (not one locale).
std::string systemLocaleFromEnvironment(const std::function<const char*(const char*)>& getenv);

}  // namespace plat
