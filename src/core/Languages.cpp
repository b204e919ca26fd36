/*
 * Turns language codes and locale strings into indexes of one fixed table and keeps the chosen
 * index in the session. At a start, choose tries the forced index, then the stored code through
 * ofCode, then the system's list through ofLocales, which passes its entries to ofLocale one by
 * one. A later choice goes through select, which stores the code that ofCode reads back on the
 * next start.
 */
#include "core/Languages.h"

#include "core/GameSession.h"
#include "core/Localization.h"
#include "engine/InputText.h"
#include "engine/Log.h"
#include "platform/Platform.h"
#include "platform/SettingsStore.h"

namespace core {

namespace {

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

const std::array<Languages::Language, Languages::kCount>& Languages::all() {
    // The position here is the index used by the session and Localization, and entry 0 is the
    // fallback of ofLocales. A list shorter than kCount would still compile, leaving null codes
    // that the comparisons in ofCode cannot take.
    static const std::array<Language, kCount> list{{
        {"en", "English.txt", "English"},
        {"de", "German.txt", "Deutsch"},
        {"fr", "French.txt", "Français"},
        {"es", "Spanish.txt", "Español"},
        {"pt_BR", "PortugueseBR.txt", "Português (Brasil)"},
        {"it", "Italian.txt", "Italiano"},
        {"pl", "Polish.txt", "Polski"},
        {"ru", "Russian.txt", "Русский"},
        {"uk", "Ukrainian.txt", "Українська"},
        {"tr", "Turkish.txt", "Türkçe"},
    }};
    return list;
}

std::string Languages::ownNames(std::string_view separator) {
    std::string s;
    for (const Language& l : all()) {
        if (!s.empty()) s += separator;
        s += l.name;
    }
    return s;
}

std::optional<int> Languages::ofCode(std::string_view code) {
    for (int i = 0; i < kCount; ++i)
        if (code == all()[static_cast<std::size_t>(i)].code) return i;
    return std::nullopt;
}

std::optional<int> Languages::ofLocale(std::string_view locale) {
    // language[_territory][.codeset][@modifier], or SDL's language[_territory] / BCP 47's language-REGION.
    const std::size_t end = locale.find_first_of("_-.@");
    std::string language;
    // "de_DE.UTF-8" is cut at position 2 and gives "de"; without a separator, end is npos and the
    // whole text is taken.
    for (char c : locale.substr(0, end)) language += lower(c);
    if (language.empty() || language == "c" || language == "posix") return std::nullopt;
    // The table's only Portuguese code carries a region, so the loop below could not match a bare
    // "pt".
    if (language == "pt") return ofCode("pt_BR");
    for (int i = 0; i < kCount; ++i) {
        const std::string_view code = all()[static_cast<std::size_t>(i)].code;
        if (code.find('_') == std::string_view::npos && code == language) return i;
    }
    return std::nullopt;
}

int Languages::ofLocales(std::string_view locales) {
    while (true) {
        const std::size_t colon = locales.find(':');
        // For "ja_JP:de_DE", the first entry gives none and is cut off, then "de_DE" gives 1. An
        // empty list gives 0.
        if (const std::optional<int> i = ofLocale(locales.substr(0, colon))) return *i;
        if (colon == std::string_view::npos) return 0;
        locales.remove_prefix(colon + 1);
    }
}

int Languages::choose(std::optional<int> forced, const plat::SettingsStore& store, eng::Log& log,
                      std::string_view systemLocales) {
    // A forced index outside the table is passed over, not clamped.
    if (forced && *forced >= 0 && *forced < kCount) return *forced;
    if (store.hasKey(kStoreKey)) {
        const std::optional<std::string> stored = store.getString(kStoreKey);
        if (stored)
            if (const std::optional<int> i = ofCode(*stored)) return *i;
        log.warning(std::string("stored ") + kStoreKey + " is " +
                    (stored ? eng::InputText::quoted(*stored, 40) : std::string("not a text")) +
                    ", not a language code the game speaks; following the system's language");
    }
    return ofLocales(systemLocales);
}

void Languages::select(eng::World& world, int index) {
    if (index < 0 || index >= kCount) return;
    GameSession& session = GameSession::of(world);
    session.language = index;
    session.platform().store.setString(kStoreKey, all()[static_cast<std::size_t>(index)].code);
    // Without a Localization in the scene, the index set in the session still stands for later
    // lookups.
    if (Localization* loc = Localization::Instance(world)) loc->SetLanguage(index);
}

int Languages::current(const eng::World& world) {
    const GameSession* s = GameSession::find(world);
    return s ? s->language : 0;
}

}  // namespace core
