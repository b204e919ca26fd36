#pragma once
// The languages the game speaks, in their fixed order: the position is the language index that
// the scenes' language tables (Localization::languages) list them by. English is language 0 and
// the fallback for a key another table lacks.
//
// The language on a first start follows the system's preferred locales; the player's choice in
// the options panel is kept in the settings store under kStoreKey (the language code as text) and
// wins over the system from then on; the command line's --language wins over both for one run and
// is not stored.
#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace eng {
class Log;
class World;
}  // namespace eng

namespace plat {
class SettingsStore;
}

namespace core {

class Languages {
public:
    struct Language {
        const char* code;  // as stored and given to --language: "de", "pt_BR"
        const char* file;  // the table under assets/lang/
        const char* name;  // the language's own name, as the options panel shows it
    };
    static constexpr int kCount = 10;
    static constexpr const char* kStoreKey = "language";

    static const std::array<Language, kCount>& all();
    // Every own name, in order, joined by `separator` ("English, Deutsch, ..."): what the game speaks.
    static std::string ownNames(std::string_view separator = ", ");

    // The index of a language code as stored or given on the command line ("de", "pt_BR"); none for
    // any other text. Exact: "DE" or "de_DE" are not codes.
    static std::optional<int> ofCode(std::string_view code);
    // The language a POSIX or SDL locale names ("de_DE.UTF-8", "fr", "pt_PT", "en-US"), by its
    // language code (any Portuguese is Brazilian Portuguese); none for "C", "POSIX", "" and
    // languages the game does not speak.
    static std::optional<int> ofLocale(std::string_view locale);
    // The first language of a list of locales, most preferred first, joined by ':' (as the
    // platform's systemLanguage answers); 0 (English) when none is spoken here.
    static int ofLocales(std::string_view locales);

    // The language a start shows: `forced` (the command line's), else the stored choice (a stored
    // value that is no code gives one line to `log` and is passed over), else `systemLocales`.
    static int choose(std::optional<int> forced, const plat::SettingsStore& store, eng::Log& log,
                      std::string_view systemLocales);

    // The player's choice: made current in the session and in this scene's tables (whose labels
    // follow at once through onLocalize), and stored (flushed with the next change of scene or at
    // exit). An index beyond the list changes nothing.
    static void select(eng::World& world, int index);
    // The language of the game session attached to `world` (0 without one).
    static int current(const eng::World& world);
};

}  // namespace core
