// The languages the game speaks: the fixed list, codes and locales matched to it, the POSIX
// environment's order, and the choice at start (command line over stored choice over system).
#include "CoreFixture.h"

#include <map>
#include <set>

#include "core/Languages.h"
#include "platform/SystemLanguage.h"

using core::Languages;

namespace {

// Checks how a language is named, matched and chosen, from the fixed list up to a selection in a
// running world. A language is passed around as its index in that list, and the store keeps its
// code. The plain tests cover the pure lookups: exact codes, looser locale names, locale lists and
// the environment's variables. The fixture is used where a store, log or scene is needed, first
// for the choice at start and then for the effects of a selection.
class LanguagesTest : public coretest::CoreTest {};

TEST(LanguageList, TenInAFixedOrderEnglishFirstEachOfItsOwnCodeFileAndName) {
    const auto& all = Languages::all();
    const char* codes[] = {"en", "de", "fr", "es", "pt_BR", "it", "pl", "ru", "uk", "tr"};
    std::set<std::string> files, names;
    // The index is the identity of a language, so reordering the list would change what every
    // index means; codes[] pins the order down.
    for (int i = 0; i < Languages::kCount; ++i) {
        EXPECT_STREQ(all[static_cast<std::size_t>(i)].code, codes[i]);
        EXPECT_EQ(Languages::ofCode(codes[i]), i) << codes[i];
        files.insert(all[static_cast<std::size_t>(i)].file);
        names.insert(all[static_cast<std::size_t>(i)].name);
    }
    EXPECT_STREQ(all[0].file, "English.txt");
    // The sets drop duplicates, so ten entries mean that no two languages share a file or a name.
    EXPECT_EQ(files.size(), 10u);
    EXPECT_EQ(names.size(), 10u);
    // rfind with position 0 can match only at the start, which makes this a test for a prefix.
    EXPECT_EQ(Languages::ownNames(" · ").rfind("English · Deutsch · Français", 0), 0u);
    // Codes match whole and by case. "pt" and "de_DE" are refused here although ofLocale accepts
    // both.
    for (const char* notACode : {"DE", "de_DE", "pt", "pt_PT", "", "english", "C"})
        EXPECT_EQ(Languages::ofCode(notACode), std::nullopt) << notACode;
}

TEST(LanguageList, LocalesMatchByLanguageCodeAndAnyPortugueseIsBrazilian) {
    // The language part is compared without regard to case and must match whole: "DE_de" is
    // German, but "ukr" is not Ukrainian.
    const std::map<std::string, std::optional<int>> cases = {
        {"de_DE.UTF-8", 1}, {"de", 1}, {"de_AT@euro", 1}, {"DE_de", 1}, {"fr_FR.UTF-8", 2}, {"fr_CA", 2},
        {"es_MX", 3}, {"pt_BR.UTF-8", 4}, {"pt_PT", 4}, {"pt", 4}, {"it_IT", 5}, {"pl_PL", 6},
        {"ru_RU.KOI8-R", 7}, {"uk_UA", 8}, {"tr_TR", 9}, {"en_US.UTF-8", 0}, {"en-GB", 0},
        {"C", std::nullopt}, {"C.UTF-8", std::nullopt}, {"POSIX", std::nullopt}, {"", std::nullopt},
        {"xx_YY", std::nullopt}, {"ja_JP", std::nullopt}, {"ukr", std::nullopt}, {"_DE", std::nullopt},
    };
    for (const auto& [locale, index] : cases) EXPECT_EQ(Languages::ofLocale(locale), index) << locale;
    // A list: the first the game speaks, English when none.
    const std::map<std::string, int> lists = {
        {"ja_JP:de_DE:fr", 1}, {"ja", 0}, {"", 0}, {"C:ru", 7}, {"tr:", 9}, {":pt", 4}, {"xx:yy:zz", 0}};
    // Entries that name no known language, empty ones included, are passed over: "C:ru" gives 7
    // and ":pt" gives 4.
    for (const auto& [list, index] : lists) EXPECT_EQ(Languages::ofLocales(list), index) << list;
}

TEST(LanguageList, TheEnvironmentsLocaleOfMessagesFollowsPosixOrder) {
    struct Case {
        std::map<std::string, std::string> env;
        const char* locale;
    };
    // LC_ALL comes before LC_MESSAGES, and that before LANG. With LC_ALL set to "C" the German
    // LANG is not consulted and the result is empty. A list such as "de:fr" is no locale and gives
    // an empty result too.
    const Case cases[] = {
        {{}, ""},
        {{{"LANG", "de_DE.UTF-8"}}, "de_DE.UTF-8"},
        {{{"LANG", "de_DE"}, {"LC_MESSAGES", "fr_FR"}}, "fr_FR"},
        {{{"LANG", "de_DE"}, {"LC_MESSAGES", "fr_FR"}, {"LC_ALL", "ru_RU"}}, "ru_RU"},
        {{{"LANG", "de_DE"}, {"LC_ALL", ""}}, "de_DE"},  // set but empty counts as unset
        {{{"LANG", "de_DE"}, {"LC_ALL", "C"}}, ""},      // the first one set decides, "C" names none
        {{{"LANG", "POSIX"}}, ""},
        {{{"LANG", "C.UTF-8"}}, ""},
        {{{"LC_MESSAGES", "de:fr"}}, ""},
    };
    for (const Case& c : cases) {
        // The lookup is passed in, so the test's map replaces the real environment; like getenv,
        // it returns null for a variable that is not set.
        const std::string got = plat::systemLocaleFromEnvironment([&](const char* name) -> const char* {
            auto it = c.env.find(name);
            return it == c.env.end() ? nullptr : it->second.c_str();
        });
        EXPECT_EQ(got, c.locale) << c.env.size() << " variables, expected " << c.locale;
    }
}

TEST_F(LanguagesTest, TheCommandLineWinsOverTheStoredChoiceWhichWinsOverTheSystem) {
    struct Case {
        const char* what;
        std::optional<int> forced;
        std::optional<std::string> storedText;
        std::optional<int> storedInt;
        const char* system;
        int expected;
        int logLines;
    };
    // A stored value that is no known code is logged once and skipped in favour of the system. The
    // number 3 is not taken as an index: with "ru" as the system the result is 7.
    const Case cases[] = {
        {"system alone", std::nullopt, std::nullopt, std::nullopt, "fr_FR", 2, 0},
        {"nothing known", std::nullopt, std::nullopt, std::nullopt, "", 0, 0},
        {"stored over system", std::nullopt, "uk", std::nullopt, "fr_FR", 8, 0},
        {"forced over stored", 9, "uk", std::nullopt, "fr_FR", 9, 0},
        {"bad stored text", std::nullopt, "Klingon", std::nullopt, "de", 1, 1},
        {"stored code in the wrong case", std::nullopt, "DE", std::nullopt, "", 0, 1},
        {"stored number", std::nullopt, std::nullopt, 3, "ru", 7, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        log.clear();
        store.deleteAll();
        if (c.storedText) store.setString(Languages::kStoreKey, *c.storedText);
        if (c.storedInt) store.setInt(Languages::kStoreKey, *c.storedInt);
        EXPECT_EQ(Languages::choose(c.forced, store, log, c.system), c.expected);
        EXPECT_EQ(logLinesWith(Languages::kStoreKey), c.logLines);
    }
}

TEST_F(LanguagesTest, ASelectionIsCurrentStoredAndRelabelsTheScene) {
    std::vector<std::string> files;
    for (const auto& l : Languages::all()) files.push_back(writeFile(l.file, std::string("menu=") + l.name + "\n"));
    files[9] = writeFile("Turkish.txt", "other=x\n");  // a table without the key: it reads from English
    loadTexts(files);
    int relabels = 0;
    texts().onLocalize.subscribe([&] { ++relabels; });
    // 7 and 9 are selected in turn and each relabels the scene; 12 and -1 lie outside the list, so
    // 9 stays current.
    for (const int i : {7, 9, 12, -1}) Languages::select(*world, i);
    EXPECT_EQ(relabels, 2) << "indices beyond the list change nothing";
    EXPECT_EQ(Languages::current(*world), 9);
    // The code is stored and not the index, in the form that choose reads back at the next start.
    EXPECT_EQ(store.getString(Languages::kStoreKey), "tr");
    EXPECT_EQ(texts().GetString("menu"), "English");
    EXPECT_EQ(texts().GetString("other"), "x");
}

}  // namespace
