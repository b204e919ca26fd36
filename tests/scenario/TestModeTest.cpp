// The battle scene as a whole, through the real binary: the self-running test mode plays a battle
// by itself (heroes hired every 4 s, waves of plain zombies, fights with debris and blood, rewards,
// a win) and nothing it makes piles up.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <iostream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "support/GameRun.h"

namespace {

using gbtest::GameRun;
using gbtest::runGame;
using nlohmann::json;

// Answers are read back in the order the script asked for them.
struct Answers {
    const std::vector<json>& lines;
    std::size_t next = 0;
    const json& take() { return lines.at(next++); }
};

int countNamed(const json& objects, const std::string& name) {
    int n = 0;
    for (const json& o : objects) n += o.value("name", "") == name ? 1 : 0;
    return n;
}

int heroesIn(const json& objects) { return countNamed(objects, "new_blademan") + countNamed(objects, "new_pistolman"); }

int deaths(const json& record) { return record["enemyKilled"].get<int>() + record["heroDied"].get<int>(); }

// Objects of each kind of clone, counting its children: a plain zombie is itself, seven rig parts
// and its shadow; a hero is itself, "body", eight rig parts and its shadow; a burst is itself and
// five pieces; a splat is one sprite.
constexpr int kZombieObjects = 9;
constexpr int kHeroObjects = 11;
constexpr int kBurstObjects = 6;

// The test mode lets a tick spawn while fewer than 20 enemies (the gate included) are on the field;
// one tick brings 5 or 6 zombies, so at most 19 + 6 - 1 = 24 zombies stand beside the gate.
constexpr int kMostZombies = 24;
// Heroes: one hire every 4 s and nothing else brings them; they fall to the zombies or, after the
// win, walk off the field past the enemy's base. Seeds 1 to 8 never had more than 25 at once.
constexpr int kMostHeroes = 40;

}  // namespace

// Ten minutes of game time of the test mode, headless. Samples every second: the bursts and splats
// on the field, the game record; every ten seconds: every object and the enemies.
TEST(TestMode, TenMinutesOfBattlePlayThemselvesAndNothingPilesUp) {
    constexpr int kSeconds = 600;
    std::string script = "load Game\nget GameData\nobjects\n";
    script += "seconds 3.9\nobjects\nseconds 0.2\nobjects\nseconds 4\nobjects\nseconds 0.9\n";  // to t = 9 s
    for (int t = 10; t <= kSeconds; ++t) {
        script += "seconds 1\nget GameData\nobjects name=zombiepieces(Clone)\nobjects name=heropieces(Clone)\n";
        for (int k = 1; k <= 4; ++k) script += "objects name=blood" + std::to_string(k) + "(Clone)\n";
        if (t % 10 == 0) script += "objects\nobjects tag=enemy\n";
    }
    const GameRun r = runGame(script, "--headless --test-mode --script - --seed 11");
    ASSERT_EQ(r.status, 0) << r.err;
    Answers a{r.lines};

    const json start = a.take();
    const int staticObjects = static_cast<int>(a.take().size());
    EXPECT_EQ(start["cLevel"], -1);
    // Hires at 4 and 8 s, before any zombie has come near a hero.
    EXPECT_EQ(heroesIn(a.take()), 0);
    EXPECT_EQ(heroesIn(a.take()), 1);
    EXPECT_EQ(heroesIn(a.take()), 2);

    std::map<int, int> deathsAt;  // whole seconds -> heroes and zombies fallen so far
    json record = start, atTwoMinutes;
    int mostBursts = 0, mostSplats = 0, mostObjects = 0, mostZombiesSeen = 0, winAt = 0;
    std::set<std::string> enemyNames;
    for (int t = 10; t <= kSeconds; ++t) {
        record = a.take();
        deathsAt[t] = deaths(record);
        if (t == 120) atTwoMinutes = record;
        if (!winAt && record["isWin"].get<bool>()) winAt = t;
        const int bursts = static_cast<int>(a.take().size() + a.take().size());
        int splats = 0;
        for (int k = 1; k <= 4; ++k) splats += static_cast<int>(a.take().size());
        mostBursts = std::max(mostBursts, bursts);
        mostSplats = std::max(mostSplats, splats);
        // A burst lives 2 s and a splat 5 s: no more of them than deaths in a little longer than that.
        if (t >= 16) {
            EXPECT_LE(bursts, deathsAt[t] - deathsAt[t - 3]) << "at " << t << " s";
            EXPECT_LE(splats, deathsAt[t] - deathsAt[t - 6]) << "at " << t << " s";
        }
        if (t % 10 != 0) continue;
        const json all = a.take(), enemies = a.take();
        int zombies = 0;
        for (const json& e : enemies) {
            enemyNames.insert(e["name"].get<std::string>());
            zombies += e["name"] == "zombie1(Clone)" ? 1 : 0;
        }
        mostZombiesSeen = std::max(mostZombiesSeen, zombies);
        EXPECT_LE(zombies, kMostZombies) << "at " << t << " s";
        const int heroes = heroesIn(all);
        EXPECT_LE(heroes, kMostHeroes) << "at " << t << " s";
        const int allowed = staticObjects + kZombieObjects * kMostZombies + kHeroObjects * kMostHeroes +
                            kBurstObjects * (deathsAt[t] - deathsAt[t - 3]) + (deathsAt[t] - deathsAt[t - 6]);
        EXPECT_LE(static_cast<int>(all.size()), allowed) << "at " << t << " s";
        mostObjects = std::max(mostObjects, static_cast<int>(all.size()));
        // Nothing of the test mode's battle is made but these (no grenade, stone or other kind).
        for (const json& o : all) {
            const std::string name = o["name"];
            if (name.find("(Clone)") == std::string::npos) continue;
            static const std::set<std::string> made{"zombie1(Clone)", "zombiepieces(Clone)", "heropieces(Clone)",
                                                    "blood1(Clone)", "blood2(Clone)", "blood3(Clone)", "blood4(Clone)"};
            EXPECT_TRUE(made.count(name)) << name << " at " << t << " s";
        }
    }
    // Only plain zombies came, and the gate stood among them until it fell.
    for (const std::string& n : enemyNames) EXPECT_TRUE(n == "zombie1(Clone)" || n == "gate") << n;
    EXPECT_GT(mostZombiesSeen, 5);

    // Units fought and fell, in pieces and blood.
    EXPECT_GT(record["enemyKilled"].get<int>(), 20);
    EXPECT_GT(record["heroDied"].get<int>(), 0);
    EXPECT_GT(mostBursts, 0);
    EXPECT_GT(mostSplats, 0);

    // Rewards: each plain zombie (and the gate) pays 10 coins, 10 support points and 100 score.
    const int kills = record["enemyKilled"].get<int>() - start["enemyKilled"].get<int>();
    EXPECT_EQ(record["rage"].get<int>() - start["rage"].get<int>(), 10 * kills);
    EXPECT_GE(record["unitScore"].get<int>() - start["unitScore"].get<int>(),
              100 * kills + 200 * record["heroDied"].get<int>());
    EXPECT_GT(atTwoMinutes["enemyKilled"].get<int>(), start["enemyKilled"].get<int>());
    EXPECT_GT(atTwoMinutes["rage"].get<int>(), start["rage"].get<int>());
    EXPECT_GT(atTwoMinutes["unitScore"].get<int>(), start["unitScore"].get<int>());
    // The hires paid for themselves in coins: 149 or 150 of them (the last falls on the very last
    // step), 20 for a blade hero, 40 for a pistol hero; no economy clock runs in test mode.
    const int spent = start["coin"].get<int>() + 10 * kills - record["coin"].get<int>();
    EXPECT_EQ(spent % 20, 0) << spent;
    EXPECT_GE(spent, 20 * 149);
    EXPECT_LE(spent, 40 * 150);

    // The battle ended in a win, and the house still stands.
    EXPECT_GT(winAt, 0);
    EXPECT_FALSE(record["isFail"].get<bool>());
    std::cerr << "[ scenario ] objects: " << staticObjects << " at the start, at most " << mostObjects
              << "; zombies at most " << mostZombiesSeen << "; bursts at most " << mostBursts << ", splats at most "
              << mostSplats << "; won at " << winAt << " s; kills " << kills << ", heroes fallen "
              << record["heroDied"] << ", coins " << record["coin"] << ", rage " << record["rage"] << ", score "
              << record["unitScore"] << "\n";
}

// The gate falling under the heroes' blows ends the battle once: one win's crystals and one ending
// counted, every zombie on the field killed, no more waves, and the house takes no more damage.
TEST(TestMode, TheGatesFallEndsTheBattleWithOneWin) {
    std::string script =
        "load Game gate:Gate.hp=300 enemyhppbr:EnemyHpBar.OriginHP=300\n"
        "get GameData\n";
    for (int t = 1; t <= 240; ++t) script += "seconds 1\nget GameData\nobjects tag=enemy\nfind basement\n";
    script += "seconds 60\nget GameData\nobjects tag=enemy\nfind basement\nget store cystalnum\n";
    const GameRun r = runGame(script, "--headless --test-mode --script - --seed 5");
    ASSERT_EQ(r.status, 0) << r.err;
    Answers a{r.lines};
    const json start = a.take();
    ASSERT_EQ(start["nCrystal"], 0);

    int winAt = 0;
    json atWin, houseAtWin;
    for (int t = 1; t <= 240; ++t) {
        const json record = a.take(), enemies = a.take(), house = a.take();
        if (winAt || !record["isWin"].get<bool>()) continue;
        winAt = t;
        atWin = record;
        houseAtWin = house;
        EXPECT_TRUE(record["isLock"].get<bool>());
        EXPECT_TRUE(record["gate_destroyed"].get<bool>());
        EXPECT_FALSE(record["isFail"].get<bool>());
        // The gate's fall killed whatever stood on the field.
        EXPECT_TRUE(enemies.empty()) << enemies.dump();
        // The test code lies below any record: a repeat win's 4 crystals, one ending counted.
        EXPECT_EQ(record["nCrystal"], 4);
        EXPECT_EQ(record["ads_counter"], 1);
        EXPECT_EQ(record["levelPassed"], start["levelPassed"]);
    }
    ASSERT_GT(winAt, 0) << "the gate never fell";

    const json later = a.take(), enemiesLater = a.take(), houseLater = a.take();
    EXPECT_EQ(later["nCrystal"], 4) << "a second win";
    EXPECT_EQ(later["ads_counter"], 1) << "a second ending";
    EXPECT_EQ(later["enemyKilled"], atWin["enemyKilled"]) << "waves after the win";
    EXPECT_TRUE(enemiesLater.empty()) << enemiesLater.dump();
    ASSERT_FALSE(houseLater.is_null());
    EXPECT_EQ(houseLater["behaviours"]["Basement"]["hp"], houseAtWin["behaviours"]["Basement"]["hp"]);
    EXPECT_EQ(a.take(), 4) << "crystals stored";
    // Heroes hired after the win walk off the field: they score, but no hero stays for long.
    EXPECT_GT(later["unitScore"].get<int>(), atWin["unitScore"].get<int>());
}

// The line the README gives for scripts is the test mode itself: the same seed gives the same
// battle, object for object, with --test-mode and with the two overrides written out.
TEST(TestMode, TheScriptLineIsTheSameBattleAsTheOption) {
    const std::string probe = "seconds 30\nget GameData\nobjects\nfind PanelStartMenu\n";
    const GameRun byOption = runGame("load Game\n" + probe, "--headless --test-mode --script - --seed 3");
    const GameRun byLine = runGame("load Game GameMain:TestGenerator.isTesting=true PanelStartMenu.active=false\n" + probe,
                                   "--headless --script - --seed 3");
    ASSERT_EQ(byOption.status, 0) << byOption.err;
    ASSERT_EQ(byLine.status, 0) << byLine.err;
    ASSERT_EQ(byOption.lines.size(), 3u);
    EXPECT_EQ(byOption.lines[0]["cLevel"], -1);
    EXPECT_EQ(byOption.lines[2]["active"], false);
    // Seven hires by 28 s: on the field or fallen.
    EXPECT_EQ(heroesIn(byOption.lines[1]) + byOption.lines[0]["heroDied"].get<int>(), 7);
    EXPECT_EQ(byOption.lines, byLine.lines);
}
