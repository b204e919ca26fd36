/*
 * Links one run's shared state to a world: attach stores a pointer in each direction, and find and
 * of read the world's pointer back, giving null or throwing when there is none.
 */
#include "core/GameSession.h"

#include <stdexcept>

#include "core/Const.h"
#include "core/GameManager.h"
#include "engine/World.h"
#include "platform/Platform.h"

namespace core {

GameSession::GameSession(plat::Platform& platform)
    : LEADER_BOARD_ID(Const::kDefaultLeaderboardId),
      options(platform.store, platform.log),
      platform_(platform),
      self_(std::make_shared<GameSession* const>(this)) {
    // The record is default-constructed with the session, so its platform pointer can only be
    // filled in here, before anything can reach it through a world.
    record.platform_ = &platform;
}

// Out of line: the hub is complete here.
GameSession::~GameSession() = default;

void GameSession::attach(eng::World& world) {
    world_ = &world;
    world.setContext<GameSession>(this);
}

GameSession* GameSession::find(const eng::World& world) noexcept { return world.context<GameSession>(); }

GameSession& GameSession::of(const eng::World& world) {
    GameSession* s = find(world);
    if (!s) throw std::logic_error("the game ran in a world with no game session attached");
    return *s;
}

eng::World& GameSession::world() const {
    if (!world_) throw std::logic_error("the game session was used before it was attached to a world");
    return *world_;
}

}  // namespace core
