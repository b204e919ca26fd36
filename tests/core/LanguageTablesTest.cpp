// The shipped language tables: every table file is one of the languages the game speaks, reads
// without a refused line, and holds exactly the keys of the English table, each text with the
// same value marks as its English one.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <string>

#include "core/Languages.h"
#include "core/Localization.h"

namespace {

namespace fs = std::filesystem;
using core::Localization;

Localization::Table read(const fs::path& path, std::vector<std::string>& refused, std::optional<std::string>& duplicate) {
    std::string why;
    const auto text = Localization::readTable(path.string(), why);
    EXPECT_TRUE(text) << path << ": " << why;
    return Localization::parse(text.value_or(""), &duplicate, &refused);
}

TEST(LanguageTables, EveryTableIsALanguageOfTheListAndHoldsTheKeysOfEnglishExactly) {
    const fs::path dir = fs::path(GB_SOURCE_DIR) / "assets" / "lang";
    std::vector<std::string> refused;
    std::optional<std::string> duplicate;
    const Localization::Table english = read(dir / "English.txt", refused, duplicate);
    ASSERT_FALSE(english.empty());
    std::set<std::string> listed;
    for (const auto& l : core::Languages::all()) listed.insert(l.file);
    int tables = 0;
    for (const auto& e : fs::directory_iterator(dir)) {
        if (e.path().extension() != ".txt") continue;
        const std::string file = e.path().filename().string();
        SCOPED_TRACE(file);
        ++tables;
        EXPECT_TRUE(listed.count(file)) << "a table of a language the game does not list";
        refused.clear();
        duplicate.reset();
        const Localization::Table table = read(e.path(), refused, duplicate);
        EXPECT_TRUE(refused.empty()) << refused.front();
        EXPECT_FALSE(duplicate) << "the key " << *duplicate << " twice";
        for (const auto& [key, text] : english)
            EXPECT_TRUE(table.count(key)) << "missing key " << key;
        for (const auto& [key, text] : table) {
            EXPECT_TRUE(english.count(key)) << "key " << key << " is in this table only";
            EXPECT_FALSE(text.empty()) << "empty text for " << key;
        }
    }
    EXPECT_GE(tables, 1);
}

// The value marks of a text ("{0}", "{1}", and the "#" of a night's number) and how often each occurs.
std::map<std::string, int> marks(const std::string& text) {
    static const std::regex mark(R"(\{[0-9]+\}|#)");
    std::map<std::string, int> found;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), mark); it != std::sregex_iterator(); ++it) ++found[it->str()];
    return found;
}

TEST(LanguageTables, EveryTextHasTheValueMarksOfItsEnglishText) {
    const fs::path dir = fs::path(GB_SOURCE_DIR) / "assets" / "lang";
    std::vector<std::string> refused;
    std::optional<std::string> duplicate;
    const Localization::Table english = read(dir / "English.txt", refused, duplicate);
    ASSERT_FALSE(english.empty());
    EXPECT_EQ(marks(english.at("btnPlayNight")), (std::map<std::string, int>{{"{0}", 1}})) << "the check sees marks";
    for (const auto& e : fs::directory_iterator(dir)) {
        if (e.path().extension() != ".txt") continue;
        SCOPED_TRACE(e.path().filename().string());
        const Localization::Table table = read(e.path(), refused, duplicate);
        for (const auto& [key, text] : table) {
            if (!english.count(key)) continue;  // told by the test above
            EXPECT_EQ(marks(text), marks(english.at(key))) << key << ": \"" << text << "\"";
        }
    }
}

}  // namespace
