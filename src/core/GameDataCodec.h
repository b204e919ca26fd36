#pragma once
// The game record as JSON, field by field under the record's own field names: ints and floats as
// numbers, flags as true/false, upgrade states as [health, damage, speed]. Used by tools and tests
// that look into a run.
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "core/GameData.h"

namespace core {

class GameSession;

class GameDataCodec {
public:
    // Every field of the session's record, the class-level ones (isAds, lastWindow) included.
    static nlohmann::json toJson(const GameSession& session);
    // Sets one field. Throws std::invalid_argument for an unknown field or a value of the wrong
    // type or range (a whole number within int for an int, true/false for a flag, a finite number
    // within float for a float, three levels 0..GameData::kMaxUpgradeLevel for a state).
    static void setField(GameSession& session, const std::string& field, const nlohmann::json& value);
};

}  // namespace core
