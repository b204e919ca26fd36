// The game's language through the real binary: the first start follows the system's locale (German,
// French, English for a locale the game does not speak), the stored choice and --language win over
// it, and a switch in the options panel relabels every open panel at once and is kept for the next
// start. The runs read a copy of the assets whose language folder holds the shipped tables and,
// for languages not shipped yet, the small tables of tests/fixtures/lang.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <string>

#include "core/Localization.h"
#include "support/GameRun.h"

namespace {

namespace fs = std::filesystem;
using gbtest::GameRun;
using nlohmann::json;

const std::string kAssets = std::string(GB_SOURCE_DIR) + "/assets";
const std::string kPlay = "PanelStartMenu/panel/btnPlay/text";
const std::string kSettingsTitle = "PanelSettings/panel/txtTitle";
const std::string kOpenOptions =
    "load Game\n"
    "click PanelStartMenu/panel/btnSettings\n"
    "click PanelSettings/panel/btnOptions\n";

// An assets folder of links to the real one, but for a language folder of its own.
class LanguageScriptRun : public gbtest::GameRunTest {
protected:
    void SetUp() override {
        assets_ = runner.dataDir() + "/../assets";
        fs::create_directories(assets_ + "/lang");
        for (const auto& e : fs::directory_iterator(kAssets))
            if (e.path().filename() != "lang") fs::create_symlink(e.path(), assets_ + "/" + e.path().filename().string());
        for (const auto& e : fs::directory_iterator(kAssets + "/lang")) fs::copy(e.path(), assets_ + "/lang/");
        for (const auto& e : fs::directory_iterator(std::string(GB_SOURCE_DIR) + "/tests/fixtures/lang"))
            if (!fs::exists(assets_ + "/lang/" + e.path().filename().string())) fs::copy(e.path(), assets_ + "/lang/");
    }

    // The text of `key` in the table `file` of the run's language folder, else in English.
    std::string text(const std::string& file, const std::string& key) const {
        for (const std::string& f : {file, std::string("English.txt")}) {
            std::string why;
            const auto t = core::Localization::readTable(assets_ + "/lang/" + f, why);
            const auto table = core::Localization::parse(t.value_or(""));
            if (auto it = table.find(key); it != table.end()) return it->second;
        }
        return key;
    }
    std::string playLabel(const std::string& file) const {
        return core::Localization::fill(text(file, "btnPlayNight"), {text(file, "levelname0")});
    }

    // The system's locale as LANG alone says it (SDL reads the environment too).
    GameRun runWithLang(const std::string& script, const std::string& lang, const std::string& args = gbtest::kHeadlessScript) const {
        return runner.run(script, args, {},
                          {{"GATEBREAKER_ASSETS", assets_}, {"LANG", lang}, {"LANGUAGE", std::nullopt},
                           {"LC_ALL", std::nullopt}, {"LC_MESSAGES", std::nullopt}});
    }

    std::string assets_;
};

TEST_F(LanguageScriptRun, TheFirstStartFollowsTheSystemsLocale) {
    struct Case {
        const char* lang;
        const char* file;  // the table the start menu reads from
    };
    for (const Case c : {Case{"de_DE.UTF-8", "German.txt"}, Case{"fr_FR.UTF-8", "French.txt"},
                         Case{"xx_YY.UTF-8", "English.txt"}, Case{"C", "English.txt"}}) {
        SCOPED_TRACE(c.lang);
        fs::remove_all(runner.dataDir());
        fs::create_directories(runner.dataDir());
        const GameRun r = runWithLang("load Game\nfind " + kPlay + "\nget store language\n", c.lang);
        ASSERT_EQ(r.status, 0) << r.err;
        ASSERT_EQ(r.lines.size(), 2u) << r.err;
        EXPECT_EQ(r.lines[0]["text"], playLabel(c.file));
        EXPECT_EQ(r.lines[1], nullptr) << "the system's language is not stored as a choice";
    }
    EXPECT_NE(playLabel("German.txt"), playLabel("English.txt")) << "the German table differs from the English one";
}

TEST_F(LanguageScriptRun, ASwitchRelabelsTheBattlesOwnLabelsToo) {
    struct Label {
        const char* path;
        const char* key;
    };
    const Label labels[] = {
        {"househp/Text", "Base"},
        {"enemyhp/txtenemy", "enemy"},
        {"PanelTopBar/mainbg/btnGameMenu/Text", "menu"},
    };
    std::string script = kOpenOptions + "click PanelOptions/panel/btnLanguageNext\n";
    for (const Label& l : labels) script += std::string("find ") + l.path + "\n";
    const GameRun r = runWithLang(script, "en_GB.UTF-8");
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(r.lines.size(), std::size(labels)) << r.err;
    for (std::size_t i = 0; i < std::size(labels); ++i) {
        EXPECT_EQ(r.lines[i]["text"], text("German.txt", labels[i].key)) << labels[i].path;
        EXPECT_NE(r.lines[i]["text"], text("English.txt", labels[i].key)) << labels[i].path << ": the tables differ here";
    }
}

TEST_F(LanguageScriptRun, ASwitchRelabelsTheOpenPanelsAtOnceAndIsKeptForTheNextStart) {
    const std::string o = "PanelOptions/panel/";
    GameRun r = runWithLang(kOpenOptions + "find " + o + "txtLanguageName\nclick " + o + "btnLanguageNext\nfind " + o +
                                "txtLanguageName\nfind " + kPlay + "\nfind " + kSettingsTitle + "\nget store language\n",
                            "en_GB.UTF-8");
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(r.lines.size(), 5u) << r.err;
    EXPECT_EQ(r.lines[0]["text"], "English");
    EXPECT_EQ(r.lines[1]["text"], "Deutsch");
    EXPECT_EQ(r.lines[2]["text"], playLabel("German.txt")) << "the start menu under the panels";
    EXPECT_EQ(r.lines[3]["text"], text("German.txt", "settings")) << "the settings panel under the options";
    EXPECT_EQ(r.lines[4], "de");

    // The stored choice wins over the system's French; --language wins over both, for its run only.
    r = runWithLang("load Game\nfind " + kPlay + "\n", "fr_FR.UTF-8");
    ASSERT_EQ(r.lines.size(), 1u) << r.err;
    EXPECT_EQ(r.lines[0]["text"], playLabel("German.txt"));
    r = runWithLang("load Game\nfind " + kPlay + "\nget store language\n", "de_DE.UTF-8",
                    std::string(gbtest::kHeadlessScript) + " --language fr");
    ASSERT_EQ(r.lines.size(), 2u) << r.err;
    EXPECT_EQ(r.lines[0]["text"], playLabel("French.txt"));
    EXPECT_EQ(r.lines[1], "de");

    // Back round the list: from German to English, then from English to the last one.
    r = runWithLang(kOpenOptions + "click " + o + "btnLanguagePrev\nclick " + o + "btnLanguagePrev\nfind " + o +
                        "txtLanguageName\nget store language\n",
                    "C");
    ASSERT_EQ(r.lines.size(), 2u) << r.err;
    EXPECT_EQ(r.lines[0]["text"], "Türkçe");
    EXPECT_EQ(r.lines[1], "tr");
}

TEST_F(LanguageScriptRun, BadLanguagesAreRefusedWithOneLine) {
    // A stored value that is no language code: passed over with one line, the system's language shown.
    GameRun r = runWithLang("set store language \"Klingon\"\nload Game\nfind " + kPlay + "\n", "de_DE.UTF-8");
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(r.lines.size(), 1u) << r.err;
    EXPECT_EQ(r.lines[0]["text"], playLabel("German.txt"));
    std::size_t told = 0;
    for (std::size_t at = r.err.find("Klingon"); at != std::string::npos; at = r.err.find("Klingon", at + 1)) ++told;
    EXPECT_EQ(told, 1u) << r.err;
    // An unknown code on the command line ends the run at once.
    for (const char* code : {"xx", "DE", "de_DE", ""}) {
        r = runWithLang("load Game\n", "C", std::string(gbtest::kHeadlessScript) + " --language '" + code + "'");
        EXPECT_EQ(r.status, 2) << code;
        EXPECT_NE(r.err.find("--language"), std::string::npos) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    }
}

}  // namespace
