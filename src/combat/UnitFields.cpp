/*
 * Reads and writes unit fields by name through the class descriptions. Each accessor first asks
 * owner for the behaviour that declares the field, then goes through that field's get or set with
 * a JSON value, and reports a missing field or a wrong type in its return value.
 */
#include "combat/UnitFields.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/Behaviour.h"
#include "engine/ClassInfo.h"
#include "engine/GameObject.h"
#include "engine/World.h"

namespace combat {

eng::Behaviour* UnitFields::owner(const eng::World& world, eng::ObjectId object, std::string_view field) {
    const eng::GameObject* o = world.get(object);
    if (!o) return nullptr;
    for (const auto& c : o->components()) {
        auto* b = dynamic_cast<eng::Behaviour*>(c.get());
        if (!b) continue;
        const eng::FieldInfo* f = b->classInfo().field(field);
        // A reference field of the same name doesn't end the search; a later behaviour may still
        // declare a plain one.
        if (f && !f->reference) return b;
    }
    return nullptr;
}

std::optional<float> UnitFields::getFloat(const eng::World& world, eng::ObjectId object, std::string_view field) {
    const eng::Behaviour* b = owner(world, object, field);
    if (!b) return std::nullopt;
    // The field lookup needs no null check, since owner has just found it on this behaviour.
    const eng::Json v = b->classInfo().field(field)->get(*b, world);
    if (!v.is_number()) return std::nullopt;
    return v.get<float>();
}

bool UnitFields::setFloat(const eng::World& world, eng::ObjectId object, std::string_view field, float value) {
    eng::Behaviour* b = owner(world, object, field);
    if (!b) return false;
    // Whole values go as whole numbers, so that a unit counting hit points in int takes them too.
    const eng::Json v = value == std::floor(value) && std::fabs(value) < 2e9f ? eng::Json(std::llround(value))
                                                                              : eng::Json(value);
    // A value of 40.0 arrives here as the integer 40, while 2.5 stays a float; a field that
    // refuses the type throws, and the caller gets false.
    try {
        b->classInfo().field(field)->set(*b, v);
    } catch (const eng::FieldTypeError&) {
        return false;
    }
    return true;
}

std::optional<std::vector<int>> UnitFields::getInts(const eng::World& world, eng::ObjectId object,
                                                    std::string_view field) {
    const eng::Behaviour* b = owner(world, object, field);
    if (!b) return std::nullopt;
    const eng::Json v = b->classInfo().field(field)->get(*b, world);
    if (!v.is_array()) return std::nullopt;
    std::vector<int> out;
    for (const auto& e : v) {
        // One element that isn't a number rejects the whole list, so no partial list is returned;
        // an empty array gives an empty list.
        if (!e.is_number()) return std::nullopt;
        // Rounds to the nearest whole number, so 2.6 becomes 3 rather than 2.
        out.push_back(static_cast<int>(std::lround(e.get<double>())));
    }
    return out;
}

}  // namespace combat
