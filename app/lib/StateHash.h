#pragma once
// The hash of a battle's state that a record keeps every game second: 64-bit FNV-1a over the
// battle step, the time scale, the game record (whole numbers as they are, decimals by their bits),
// the random source's state, and every active unit-like object in scene order (each object that
// has a tag or a behaviour with hit points): its name, tag, position (by the bits of its floats)
// and hit points. Objects of the UI, whose looks follow real time, are left out.
#include <cstdint>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace eng {
class World;
class GameObject;
}  // namespace eng

namespace core {
class GameSession;
}

namespace app {

class StateHash {
public:
    static std::uint64_t of(const eng::World& world, const core::GameSession& session, long long battleStep);
    // An object's path from the scene root, names joined by '/' (as World::findByPath reads it).
    static std::string pathOf(const eng::World& world, const eng::GameObject& object);
};

}  // namespace app
