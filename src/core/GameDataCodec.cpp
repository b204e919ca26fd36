/*
 * Translates between a session and JSON through one table that pairs each record field's name with
 * a pointer to the member. Writing out walks the whole table; setting a field searches it by name
 * and lets the member's type choose the reader that checks the value. lastWindow and isAds lie in
 * the session rather than the record, so both directions handle them apart from the table. The
 * readers report bad input by throwing std::invalid_argument with the field name and the offending
 * JSON.
 */
#include "core/GameDataCodec.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <variant>

#include "core/GameSession.h"

namespace core {

namespace {

using Member = std::variant<int GameData::*, bool GameData::*, float GameData::*, UpgradeState GameData::*>;

struct Field {
    const char* name;
    Member member;
};

// Both directions depend on this table: a record field without a row is neither written out nor
// settable. A field of a type outside Member also needs a new variant alternative and a branch in
// setField.
const Field kFields[] = {
    {"isSoundOn", &GameData::isSoundOn},
    {"isSfxOn", &GameData::isSfxOn},
    {"heroBaseState", &GameData::heroBaseState},
    {"hero0State", &GameData::hero0State},
    {"hero1State", &GameData::hero1State},
    {"hero2State", &GameData::hero2State},
    {"hero3State", &GameData::hero3State},
    {"hero4State", &GameData::hero4State},
    {"timeScale", &GameData::timeScale},
    {"isLock", &GameData::isLock},
    {"cLevel", &GameData::cLevel},
    {"totalLevel", &GameData::totalLevel},
    {"levelPassed", &GameData::levelPassed},
    {"coin", &GameData::coin},
    {"nPeople", &GameData::nPeople},
    {"people", &GameData::people},
    {"rage", &GameData::rage},
    {"timeelaspe", &GameData::timeelaspe},
    {"nCrystalTotal", &GameData::nCrystalTotal},
    {"nCrystal", &GameData::nCrystal},
    {"nSuperBox", &GameData::nSuperBox},
    {"heroBuild", &GameData::heroBuild},
    {"heroDied", &GameData::heroDied},
    {"enemyKilled", &GameData::enemyKilled},
    {"beKilled", &GameData::beKilled},
    {"unitScore", &GameData::unitScore},
    {"otherScore", &GameData::otherScore},
    {"bestScore", &GameData::bestScore},
    {"gate_destroyed", &GameData::gate_destroyed},
    {"upgrade_crystal", &GameData::upgrade_crystal},
    {"reset_upgrades", &GameData::reset_upgrades},
    {"rewarded_video_type", &GameData::rewarded_video_type},
    {"ads_counter", &GameData::ads_counter},
    {"isPause", &GameData::isPause},
    {"isWin", &GameData::isWin},
    {"isFail", &GameData::isFail},
    {"pickedLevel", &GameData::pickedLevel},
};

// The JSON library keeps parsed non-negative whole numbers as unsigned and negative ones as
// signed, so each kind gets its own range check before the cast. 3000000000 fails the unsigned
// check and drops to the throw; 2.0 is a floating-point value, fits neither branch and is refused
// too.
int readInt(const nlohmann::json& j, const std::string& field) {
    if (j.is_number_unsigned()) {
        if (j.get<unsigned long long>() <= INT_MAX) return static_cast<int>(j.get<unsigned long long>());
    } else if (j.is_number_integer()) {
        const auto v = j.get<long long>();
        if (v >= INT_MIN && v <= INT_MAX) return static_cast<int>(v);
    }
    throw std::invalid_argument(field + " takes a whole number, got " + j.dump());
}

// Numbers are not converted: 0 and 1 are refused.
bool readBool(const nlohmann::json& j, const std::string& field) {
    if (!j.is_boolean()) throw std::invalid_argument(field + " takes true or false, got " + j.dump());
    return j.get<bool>();
}

// Whole numbers are accepted as well, so 2 becomes 2.0f. 1e39 is finite as a double but exceeds
// FLT_MAX, about 3.4e38, and is refused.
float readFloat(const nlohmann::json& j, const std::string& field) {
    // A double beyond the float range has no float to become.
    if (!j.is_number() || !std::isfinite(j.get<double>()) || std::fabs(j.get<double>()) > FLT_MAX)
        throw std::invalid_argument(field + " takes a finite number, got " + j.dump());
    return j.get<float>();
}

UpgradeState readState(const nlohmann::json& j, const std::string& field) {
    if (!j.is_array() || j.size() != 3)
        throw std::invalid_argument(field + " takes [health, damage, speed], got " + j.dump());
    // The size check above makes these three indexes valid. An element that is not an int throws
    // here, quoting that element alone; a level out of range throws below, quoting the whole
    // array. [6, 0, 0] passes and [7, 0, 0] does not.
    UpgradeState levels{readInt(j[0], field), readInt(j[1], field), readInt(j[2], field)};
    for (int level : levels)
        if (level < 0 || level > GameData::kMaxUpgradeLevel)
            throw std::invalid_argument(field + " takes levels 0.." + std::to_string(GameData::kMaxUpgradeLevel) +
                                        ", got " + j.dump());
    return levels;
}

}  // namespace

nlohmann::json GameDataCodec::toJson(const GameSession& session) {
    const GameData& data = session.record;
    nlohmann::json j = nlohmann::json::object();
    j["lastWindow"] = session.lastWindow;
    j["isAds"] = session.isAds;
    // Rows may stand in any order, since nlohmann::json sorts an object's keys by name.
    for (const Field& f : kFields)
        std::visit(
            [&](auto member) {
                // The lambda is compiled once for each member type in the variant, and if
                // constexpr keeps just the branch that fits.
                const auto& v = data.*member;
                if constexpr (std::is_same_v<std::decay_t<decltype(v)>, UpgradeState>)
                    j[f.name] = nlohmann::json::array({v[0], v[1], v[2]});
                else
                    j[f.name] = v;
            },
            f.member);
    return j;
}

// Each value is checked before it is assigned, so when this throws for a wrong type or range the
// field keeps its old value.
void GameDataCodec::setField(GameSession& session, const std::string& field, const nlohmann::json& value) {
    GameData& data = session.record;
    if (field == "lastWindow") {
        if (!value.is_string()) throw std::invalid_argument("lastWindow takes a string, got " + value.dump());
        session.lastWindow = value.get<std::string>();
        return;
    }
    if (field == "isAds") {
        session.isAds = readBool(value, field);
        return;
    }
    for (const Field& f : kFields) {
        if (field != f.name) continue;
        std::visit(
            [&](auto member) {
                auto& v = data.*member;
                using T = std::decay_t<decltype(v)>;
                // These tests must be if constexpr: with a plain if, every branch would have to
                // compile for every type, and an UpgradeState cannot be assigned to an int.
                if constexpr (std::is_same_v<T, int>) v = readInt(value, field);
                else if constexpr (std::is_same_v<T, bool>) v = readBool(value, field);
                else if constexpr (std::is_same_v<T, float>) v = readFloat(value, field);
                else v = readState(value, field);
            },
            f.member);
        return;
    }
    // Reached when no name matched exactly, case included.
    throw std::invalid_argument("GameData has no field '" + field + "'");
}

}  // namespace core
