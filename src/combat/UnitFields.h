#pragma once
// A unit's declared fields by name ("hp", "gate_hp"), on whichever behaviour of the object declares
// them. The battle flow and the bars agree with the unit kinds on these names alone, so they work
// with any behaviour that declares the field, whatever its class.
#include <optional>
#include <string_view>
#include <vector>

#include "engine/ObjectId.h"

namespace eng {
class Behaviour;
class World;
}  // namespace eng

namespace combat {

class UnitFields {
public:
    // The first behaviour of `object` that declares a plain (non-reference) field `field`; null when
    // the object is gone or none declares it.
    static eng::Behaviour* owner(const eng::World& world, eng::ObjectId object, std::string_view field);

    // The field as a number; none when absent or not a number.
    static std::optional<float> getFloat(const eng::World& world, eng::ObjectId object, std::string_view field);
    // Sets a number field (int or float in the unit's class); false when absent or of another type.
    static bool setFloat(const eng::World& world, eng::ObjectId object, std::string_view field, float value);
    // The field as a list of whole numbers; none when absent or not such a list.
    static std::optional<std::vector<int>> getInts(const eng::World& world, eng::ObjectId object,
                                                   std::string_view field);
};

}  // namespace combat
