#pragma once
// The argument of a message or a bound UI call: nothing, a whole number, a fraction, a text or an
// object (a button passes its own object).
#include <string>
#include <variant>

#include "engine/ObjectId.h"

namespace eng {

using Value = std::variant<std::monostate, int, float, std::string, ObjectId>;

enum class ArgKind { none, integer, real, text, object };

inline ArgKind kindOf(const Value& v) { return static_cast<ArgKind>(v.index()); }
const char* argKindName(ArgKind k);

}  // namespace eng
