// The unit table: a kind's row over its class row, and the one line a bad table gives.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>
#include <string>

#include "RealUnitTable.h"
#include "combat/UnitTable.h"
#include "support/GameRun.h"

namespace unittest {
namespace {

using nlohmann::json;

// Reads and parses the shipped table afresh on each call, so a test can edit its copy without
// affecting another test or case.
json realTableJson() {
    return json::parse(gbtest::slurp(std::string(GB_SOURCE_DIR) + "/assets/data/units.json"));
}

// Edits go into the parsed JSON, which is then dumped to text and given to parse, so the table
// under test is built from text just as one read from a file would be.
TEST(UnitTable, AKindsRowChangesOnlyWhatItNamesAndTheRestKeepTheClassRow) {
    json doc = realTableJson();
    doc["zombieClass"]["detectDis"] = 0.7;
    // Assigning replaces the whole row instead of merging into it. Only speed is left, so the 0.7
    // for detectDis and the dieCoin checked below can come from nowhere but the class row.
    doc["zombies"]["zombieLv1"] = {{"speed", -0.25}};
    // The kind's own sound has to go first: left in place, it would win over the class row's
    // "swish" and the fallback would not be exercised.
    doc["heroes"]["BladeMan"].erase("attackSFX");
    doc["heroClass"]["attackSFX"] = "swish";
    const auto t = combat::UnitTable::parse(doc.dump(), "units.json");
    EXPECT_FLOAT_EQ(t->zombie("zombieLv1").figures.speed, -0.25f);
    EXPECT_FLOAT_EQ(t->zombie("zombieLv1").figures.detectDis, 0.7f);
    EXPECT_EQ(t->zombie("zombieLv1").figures.dieCoin, t->zombieClass().dieCoin);
    EXPECT_EQ(t->hero("BladeMan").figures.attackSFX, "swish");
    EXPECT_EQ(t->heroByIcon("h1"), t->heroBySpawnName("new_blademan"));
    // Type 5 is found and 6 is not: an unknown type gives null, whereas asking for a zombie kind
    // without a row throws.
    EXPECT_EQ(t->heroByType(5)->kind, "Sawman");
    EXPECT_EQ(t->heroByType(6), nullptr);
}

// Each case spoils one thing in a fresh copy of the real table, so the error can only come from
// that change. The expected lines spell out limits and number formats, so changing a range or its
// wording in the parser means changing them here too.
TEST(UnitTable, ABadTableGivesOneLineNamingTheFileTheRowAndTheField) {
    struct Case {
        const char* what;
        // Called for every case, even those with raw text, so it must hold a callable: an empty
        // std::function would throw std::bad_function_call. Raw cases pass a lambda that does
        // nothing.
        std::function<void(json&)> spoil;  // applied to the real table
        const char* line;                   // the whole message
        // Null unless a case gives a fourth value. When set, line is compared only with the start
        // of the message.
        const char* raw = nullptr;          // the file's text instead of the spoilt table
    };
    const Case cases[] = {
        {"a number as text", [](json& d) { d["heroes"]["BladeMan"]["damage"] = "20"; },
         "units.json: heroes.BladeMan.damage: expected a number from 0 to 1e+07, got \"20\""},
        {"negative damage", [](json& d) { d["heroes"]["Gunman"]["damage"] = -1; },
         "units.json: heroes.Gunman.damage: expected a number from 0 to 1e+07, got -1"},
        {"a speed past a physics step's reach", [](json& d) { d["zombies"]["Faster"]["speed"] = -3; },
         "units.json: zombies.Faster.speed: expected a number from -1 to 1, got -3"},
        {"a fractional reward", [](json& d) { d["zombies"]["Gaint"]["dieCoin"] = 2.5; },
         "units.json: zombies.Gaint.dieCoin: expected a whole number from 0 to 10000000, got 2.5"},
        {"a misspelt field", [](json& d) { d["heroes"]["Sawman"]["damgae"] = 50; },
         "units.json: heroes.Sawman.damgae: unknown field"},
        {"a zombie kind's hit points", [](json& d) { d["zombies"]["zombieLv1"]["hp"] = 60; },
         "units.json: zombies.zombieLv1.hp: a zombie kind's hit points are its template's (set \"hp\" in its "
         "scene part)"},
        {"a class row missing a figure", [](json& d) { d["heroClass"].erase("hp"); },
         "units.json: heroClass.hp: missing"},
        {"a hero without its hire", [](json& d) { d["heroes"]["Bombman"].erase("hire"); },
         "units.json: heroes.Bombman.hire: missing"},
        {"a cool-down that never ends", [](json& d) { d["heroes"]["BladeMan"]["hire"]["coolDown"] = 0; },
         "units.json: heroes.BladeMan.hire.coolDown: expected a number from 1e-06 to 1, got 0"},
        {"an unlock level past the campaign", [](json& d) { d["heroes"]["Sawman"]["hire"]["unlockLevel"] = 6; },
         "units.json: heroes.Sawman.hire.unlockLevel: expected a whole number from 0 to 5, got 6"},
        {"two kinds on one icon", [](json& d) { d["heroes"]["Gunman"]["hire"]["icon"] = "h1"; },
         "units.json: heroes.Gunman.hire.icon: used by another row"},
        {"an upgrade row the record lacks", [](json& d) { d["heroes"]["Gunman"]["upgradeRow"] = 5; },
         "units.json: heroes.Gunman.upgradeRow: expected a whole number from 0 to 4, got 5"},
        {"a row that is no object", [](json& d) { d["zombies"]["Thrower"] = 3; },
         "units.json: zombies.Thrower: expected an object, got 3"},
        {"a number beyond a double", [](json&) {}, "units.json: does not parse: ", R"({"heroClass": {"speed": 1e400}})"},
        {"no JSON at all", [](json&) {}, "units.json: does not parse: ", "heroes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        json doc = realTableJson();
        c.spoil(doc);
        try {
            combat::UnitTable::parse(c.raw ? c.raw : doc.dump(), "units.json");
            // Reached only when parse did not throw. It records a failure without leaving the
            // loop, so the remaining cases still run.
            ADD_FAILURE() << "accepted";
        } catch (const combat::UnitTableError& e) {
            // Searching backwards from position 0 can match only at the very start, so a result of
            // 0 means the message begins with the expected text.
            const std::string msg = e.what();
            // A parse error goes on with the parser's own words.
            if (c.raw)
                EXPECT_EQ(msg.rfind(c.line, 0), 0u) << msg;
            else
                EXPECT_EQ(msg, c.line);
            // This matters for the raw cases, where the text after the prefix is not compared; the
            // others are already matched in full.
            EXPECT_EQ(msg.find('\n'), std::string::npos) << msg;
        }
    }
}

// Parsing accepts a table without the row, and the error comes only when the kind is looked up.
// The same lookup in the unedited table shows that the erased row is the cause, not the name.
TEST(UnitTable, AKindTheGameRegistersMustHaveItsRow) {
    json doc = realTableJson();
    doc["zombies"].erase("Ghoster");
    const auto t = combat::UnitTable::parse(doc.dump(), "units.json");
    EXPECT_THROW(t->zombie("Ghoster"), combat::UnitTableError);
    EXPECT_NO_THROW(realUnitTable()->zombie("Ghoster"));
}

}  // namespace
}  // namespace unittest
