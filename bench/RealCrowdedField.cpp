#include "RealCrowdedField.h"

#include <unistd.h>

#include <filesystem>
#include <stdexcept>
#include <vector>

#include "battle/LevelGenerator.h"
#include "battle/TestGenerator.h"
#include "combat/UnitFields.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Renderer.h"
#include "engine/SceneOverride.h"
#include "engine/WindowBackend.h"
#include "engine/World.h"
#include "lib/GameApp.h"
#include "ui/PanelStartMenu.h"

namespace bench {

namespace {

// The lane as the clones are spread over it, world units along x: heroes from the house's side,
// zombies from the gate's, meeting in the middle.
constexpr float kHeroesFrom = -2.8f, kHeroesTo = 0.4f;
constexpr float kZombiesFrom = -0.4f, kZombiesTo = 3.0f;

float spread(int i, int n, float from, float to) {
    return n <= 1 ? from : from + (to - from) * static_cast<float>(i) / static_cast<float>(n - 1);
}

void place(eng::World& world, eng::ObjectId id, float x) {
    if (eng::GameObject* o = world.get(id)) {
        eng::Vec3 p = o->position();
        p.x = x;
        o->setPosition(p);
    }
}

}  // namespace

RealCrowdedField::RealCrowdedField(RealFieldSize size, bool windowed) {
    static int serial = 0;
    dataDir_ = (std::filesystem::temp_directory_path() /
                ("gb-bench-field-" + std::to_string(::getpid()) + "-" + std::to_string(serial++)))
                   .string();
    std::filesystem::create_directories(dataDir_);
    app::Options o;
    o.headless = !windowed;
    o.seed = 7;
    o.dataDir = dataDir_;
    game_ = std::make_unique<app::GameApp>(o);
    game_->log().setEcho(false);
    eng::World& w = world();
    if (windowed) {
        window_ = std::make_unique<eng::WindowBackend>("Gatebreaker");
        w.camera().setOutputSize(window_->width(), window_->height());
        game_->renderer().setWindow(window_.get());
    }
    // The wave generator's first tick lies beyond any run: only the clones below are on the field.
    w.loadSceneNow("Game", {eng::SceneOverride::parse("enemy:LevelGenerator.genGap=1000000")});
    w.frame(eng::kStepSeconds);
    eng::GameObject* menu = w.find("PanelStartMenu");
    auto* start = menu ? menu->get<ui::PanelStartMenu>() : nullptr;
    eng::GameObject* enemy = w.find("enemy");
    auto* waves = enemy ? enemy->get<battle::LevelGenerator>() : nullptr;
    eng::GameObject* main = w.find("GameMain");
    auto* controller = main ? main->get<battle::TestGenerator>() : nullptr;
    if (!start || !waves || !controller) throw std::runtime_error("the battle scene lacks its menu, waves or controller");
    start->EndlessLevel();
    w.frame(eng::kStepSeconds);
    std::vector<eng::ObjectId> units;
    for (int i = 0; i < size.zombies; ++i) {
        const eng::ObjectId z = waves->createZombie(kZombieKinds[static_cast<std::size_t>(i) % std::size(kZombieKinds)]);
        place(w, z, spread(i, size.zombies, kZombiesTo, kZombiesFrom));
        units.push_back(z);
    }
    for (int i = 0; i < size.heroes; ++i) {
        const eng::ObjectId h = controller->createHero(kHeroKinds[static_cast<std::size_t>(i) % std::size(kHeroKinds)]);
        place(w, h, spread(i, size.heroes, kHeroesFrom, kHeroesTo));
        units.push_back(h);
    }
    // A hero takes its kind's hit points at its start, so they are raised after the first step.
    step();
    for (eng::ObjectId u : units)
        if (!combat::UnitFields::setFloat(w, u, "hp", kCrowdHp)) throw std::runtime_error("a unit without hit points");
}

RealCrowdedField::~RealCrowdedField() {
    game_.reset();
    window_.reset();
    std::error_code ec;
    std::filesystem::remove_all(dataDir_, ec);
}

eng::World& RealCrowdedField::world() { return game_->world(); }

void RealCrowdedField::step() {
    // The battle runs at its own speed (1.5, set by the start menu); the frame is as long in real
    // time as one step of game time at that speed.
    eng::World& w = world();
    if (w.timeScale() <= 0) throw std::runtime_error("the battle stands still: no step can run");
    w.frame(eng::kStepSeconds / w.timeScale());
}

int RealCrowdedField::zombiesOnField() const { return static_cast<int>(game_->world().findWithTag("enemy").size()); }

int RealCrowdedField::heroesOnField() const { return static_cast<int>(game_->world().findWithTag("Player").size()); }

std::size_t RealCrowdedField::objectCount() const {
    std::size_t n = 0;
    game_->world().forEach([&n](eng::GameObject&) { ++n; });
    return n;
}

}  // namespace bench
