// Stored progress as the game reads it when the service hub starts, then the arithmetic of a won
// battle on it. The input is text, one setting per line: "KEY VALUE", where a VALUE that is a whole
// number within int is stored as an int and anything else as a string (as the store can hold
// either under any key); "GameData.FIELD JSON" lines set a record field after start-up, as a
// script's `set GameData.FIELD` does. Then the battle is won (crystals, levels won, score), a
// rewarded video pays its two crystals, a pack of boxes is bought and the upgrades are reset.
//
// What the game catches on this path: nothing while the hub starts (a throw there is a finding);
// std::invalid_argument from GameDataCodec::setField, which the script runner turns into one line.
// Afterwards the record must hold what the game's reading promises: levels 0..6, counts never
// below zero, levels won within the campaign; a broken promise aborts and is a finding.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <unistd.h>

#include "battle/BattleFlowBehaviours.h"
#include "battle/TestGenerator.h"
#include "combat/UnitTable.h"
#include "core/CoreBehaviours.h"
#include "core/GameData.h"
#include "core/GameDataCodec.h"
#include "core/GameManager.h"
#include "core/GameSession.h"
#include "engine/BehaviourRegistry.h"
#include "engine/ComponentTypes.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Physics.h"
#include "engine/Random.h"
#include "engine/UiSystem.h"
#include "engine/World.h"
#include "platform/MemorySettingsStore.h"
#include "platform/Platform.h"
#include "ui/MenuBehaviours.h"

namespace {

class NoAds : public plat::AdService {
public:
    void setRewardedVideoHandlers(plat::RewardedVideoHandlers) override {}
    void cacheInterstitial(const std::string&) override {}
    void showInterstitial(const std::string&) override {}
    void cacheRewardedVideo(const std::string&) override {}
    void showRewardedVideo(const std::string&) override {}
};

class NoSocial : public plat::SocialService {
public:
    void authenticate(Done) override {}
    bool isAuthenticated() const override { return false; }
    void reportScore(std::int64_t, const std::string&, Done) override {}
    void showLeaderboard(const std::string&) override {}
    void showAchievements() override {}
};

// The battle's end as the game plays it: the controller on "GameMain" and the game-over panel it
// refreshes (which computes the final score).
constexpr const char* kScene = R"({"objects": [
    {"name": "music"},
    {"name": "GameMain", "components": [{"type": "TestGenerator"}]},
    {"name": "PanelGameOver", "active": false, "components": [{"type": "PanelGameOver"}]}
]})";

struct Setup {
    eng::BehaviourRegistry registry;
    eng::ComponentTypes types;
    std::string scene;

    Setup() {
        core::registerCoreBehaviours(registry);
        battle::registerBattleFlowBehaviours(registry,
                                             combat::UnitTable::load(std::string(GB_SOURCE_DIR) + "/assets/data/units.json"));
        ui::registerMenuBehaviours(registry);
        eng::registerPhysicsComponents(types);
        eng::registerSpriteComponents(types);
        eng::registerUiComponents(types);
        const std::filesystem::path dir =
            std::filesystem::temp_directory_path() / ("gb-fuzz-progress-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        scene = (dir / "Battle.json").string();
        std::ofstream(scene) << kScene;
    }
};

// A whole number within int, written as the store's reader would take it; else nothing.
bool wholeNumber(std::string_view text, int& out) {
    if (text.empty() || text.size() > 11) return false;
    std::size_t i = text[0] == '-' ? 1 : 0;
    if (i == text.size()) return false;
    long long v = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        v = v * 10 + (text[i] - '0');
    }
    if (text[0] == '-') v = -v;
    if (v < INT32_MIN || v > INT32_MAX) return false;
    out = static_cast<int>(v);
    return true;
}

void require(bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "broken promise: %s\n", what);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Setup setup;
    if (size > 4096) return -1;
    const std::string_view input(reinterpret_cast<const char*>(data), size);

    plat::MemorySettingsStore store;
    std::vector<std::pair<std::string, std::string>> fields;
    for (std::size_t pos = 0; pos <= input.size();) {
        std::size_t end = input.find('\n', pos);
        if (end == std::string_view::npos) end = input.size();
        const std::string_view line = input.substr(pos, end - pos);
        pos = end + 1;
        const std::size_t space = line.find(' ');
        if (space == std::string_view::npos) continue;
        const std::string key(line.substr(0, space));
        const std::string_view value = line.substr(space + 1);
        if (key.starts_with("GameData.")) {
            fields.emplace_back(key.substr(9), std::string(value));
        } else if (int number = 0; wholeNumber(value, number)) {
            store.setInt(key, number);
        } else {
            store.setString(key, std::string(value));
        }
    }
    const bool crystalsSet = store.hasKey("cystalnum") && store.getInt("cystalnum").has_value();

    eng::Log log;
    log.setEcho(false);
    NoAds ads;
    NoSocial social;
    plat::Platform platform{store, ads, social, log, std::string(GB_SOURCE_DIR) + "/assets/lang"};
    platform.systemLanguage = [] { return std::string("en"); };
    eng::Random random(1);
    core::GameSession session(platform);
    {
        eng::World world(setup.registry, setup.types, log, random);
        session.attach(world);
        world.loadSceneNow(setup.scene);
        world.frame(1.0 / 60.0);  // the controller's start brings up the hub: the stored progress is read
        core::GameManager& hub = core::GameManager::getInstance(world);
        core::GameData& d = core::GameData::getInstance(world);
        for (int i = 0; i < 5; ++i)
            for (int level : *d.heroState(i)) require(level >= 0 && level <= core::GameData::kMaxUpgradeLevel, "level range");
        require(d.nCrystal >= 0 && d.nSuperBox >= 0, "stored counts below zero");
        require(d.levelPassed >= 0 && d.levelPassed <= d.totalLevel, "levels won beyond the campaign");

        bool recordSet = false;
        for (const auto& [field, text] : fields) {
            const nlohmann::json value = nlohmann::json::parse(text, nullptr, false);
            if (value.is_discarded()) continue;  // the script runner refuses the line before the setter
            try {
                core::GameDataCodec::setField(session, field, value);
                recordSet = true;
            } catch (const std::invalid_argument&) {
            }
        }

        const eng::GameObject* main = world.find("GameMain");
        if (auto* controller = main ? main->get<battle::TestGenerator>() : nullptr) controller->gameWin();
        world.frame(1.0 / 60.0);
        d.rewarded_video_type = 1;
        hub.didCompleteRewardedVideo("Default", 2);
        hub.purchansedCallback(core::GameManager::CONSUMABLE3);
        d.ResetUpgrades();
        if (!recordSet) {
            require(d.nCrystal >= 0 && d.nSuperBox >= 0, "counts below zero after a win");
            if (crystalsSet && *store.getInt("cystalnum") >= 0) require(d.nCrystal > 0, "crystals wrapped");
        }
        require(store.getInt("cystalnum") == d.nCrystal, "stored crystals differ from the record");
    }
    return 0;
}
