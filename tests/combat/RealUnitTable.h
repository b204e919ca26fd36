#pragma once
// The game's own unit table (assets/data/units.json), read once per test process, as the app
// reads it once per run.
#include <memory>
#include <string>

#include "combat/UnitTable.h"

namespace unittest {

inline std::shared_ptr<const combat::UnitTable> realUnitTable() {
    static const std::shared_ptr<const combat::UnitTable> table =
        combat::UnitTable::load(std::string(GB_SOURCE_DIR) + "/assets/data/units.json");
    return table;
}

}  // namespace unittest
