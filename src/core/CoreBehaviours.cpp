#include "core/CoreBehaviours.h"

#include "core/Localization.h"

namespace core {

void registerCoreBehaviours(eng::BehaviourRegistry& registry) {
    registry.add<Localization>(Localization::className);
}

}  // namespace core
