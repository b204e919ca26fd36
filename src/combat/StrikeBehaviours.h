#pragma once
// Registers the support strikes under the names scene files use.
namespace eng {
class BehaviourRegistry;
}

namespace combat {

// Plane, Tank, Wind.
void registerStrikeBehaviours(eng::BehaviourRegistry& registry);

}  // namespace combat
