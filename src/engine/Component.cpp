/*
 * Supplies the default inspect(): null, for components with nothing to show.
 */
#include "engine/Component.h"

#include <nlohmann/json.hpp>

namespace eng {

Json Component::inspect() const { return nullptr; }

}  // namespace eng
