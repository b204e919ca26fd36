#pragma once
// A player made of code: before each frame it may take one look at the field and act on it through
// the game's own input path, as hands on the mouse and keyboard would: a click on an icon or a
// panel button (the UI's queued click, as a pointer pressed and released over it), a key going down
// (the back key), a tap on the field (the tank). It looks once every kLookSeconds of game time, so
// at most four actions per game second, like a fast player; while game time stands still (a panel
// in front of the field) once every kLookFrames frames. After each frame it counts what happened.
#include <functional>
#include <map>
#include <string>

#include "bot/BattleTally.h"
#include "bot/BotPolicy.h"
#include "bot/FieldReader.h"
#include "engine/Math.h"

namespace eng {
class UiSystem;
class World;
}  // namespace eng

namespace bot {

class Bot {
public:
    static constexpr double kLookSeconds = 0.25;  // game seconds between looks
    static constexpr long long kLookFrames = 15;  // frames between looks while game time stands still

    // World units to reference pixels (the camera's mapping), for taps.
    using WorldToReference = std::function<eng::Vec2(eng::Vec2)>;

    Bot(Policy policy, eng::UiSystem& ui, WorldToReference toReference);

    // Before a frame: looks and acts when a look is due. Returns the action taken (none when no
    // look was due or the look called for nothing).
    Action beforeFrame(eng::World& world);
    // After a frame: the tally.
    void afterFrame(const eng::World& world) { tally_.watch(world); }

    Policy policy() const { return policy_; }
    int actions() const { return actions_; }
    const BattleTally& tally() const { return tally_; }

private:
    bool lookDue(const eng::World& world) const;
    void perform(eng::World& world, const Action& a);

    Policy policy_;
    eng::UiSystem& ui_;
    WorldToReference toReference_;
    FieldReader reader_;
    BattleTally tally_;
    bool looked_ = false;
    double lastLookTime_ = 0;
    long long lastLookFrame_ = 0;
    int actions_ = 0;
};

}  // namespace bot
