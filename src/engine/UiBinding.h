#pragma once
// A widget's call to a method of a behaviour, written in the scene file as
//   {"target": "path/of/object", "behaviour": "ClassName", "method": "OnClick", "arg": "self" | 3}
// "arg" left out passes nothing; "self" passes the widget's own object; a whole number passes it.
// Everything is checked when the scene loads: the target object must exist and carry that
// behaviour, the method must be one the class declares, and it must take that kind of argument.
#include <string>
#include <vector>

#include "engine/ClassInfo.h"
#include "engine/ObjectId.h"

namespace eng {

class Component;
class LoadContext;
class World;

class UiBinding {
public:
    enum class Arg { none, self, integer };

    ObjectId target;
    std::string behaviour;
    std::string method;
    Arg arg = Arg::none;
    int value = 0;  // the argument when arg is integer

    // Reads desc[key]: one binding or an array of them, into `out` (which must stay where it is
    // until the scene is built: the targets are filled in then). Throws FieldError.
    static void loadAll(const Json& desc, const std::string& key, LoadContext& ctx, const Component& owner,
                        std::vector<UiBinding>& out);
    // Calls the method with the argument, `self` being the widget's object. A target that has left
    // the scene is logged, not fatal.
    void call(World& world, ObjectId self) const;
    Json describe(const World& world) const;
};

}  // namespace eng
