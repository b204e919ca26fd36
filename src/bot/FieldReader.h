#pragma once
// Reads one look at the battle into a Field, from what the screen shows: the icon row's objects
// (price labels, lock marks, cool-down masks, opacity), the record behind the top bar (coins,
// support points, boxes, population), the active units by tag, name and place, the tank and the
// panels. Never the random source. The tank counts as driving when it moved since the last look.
#include "bot/Field.h"

namespace eng {
class World;
}

namespace bot {

class FieldReader {
public:
    Field look(const eng::World& world);

    // The kind a unit's object name shows: the name without the clone mark.
    static std::string kindOf(const std::string& objectName);

private:
    bool seenTank_ = false;
    float tankX_ = 0;
};

}  // namespace bot
