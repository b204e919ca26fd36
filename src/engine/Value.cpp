/*
 * Gives each argument kind a phrase that fits into a message; a value outside the enum reads as
 * "?".
 */
#include "engine/Value.h"

namespace eng {

const char* argKindName(ArgKind k) {
    switch (k) {
        case ArgKind::none: return "no argument";
        case ArgKind::integer: return "an int";
        case ArgKind::real: return "a float";
        case ArgKind::text: return "a string";
        case ArgKind::object: return "an object";
    }
    return "?";
}

}  // namespace eng
