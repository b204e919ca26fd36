/*
 * Binds each core behaviour type to its className in the registry; another core behaviour needs
 * its own line here.
 */
#include "core/CoreBehaviours.h"

#include "core/Localization.h"
#include "core/SceneMusic.h"
#include "core/musicScript.h"

namespace core {

void registerCoreBehaviours(eng::BehaviourRegistry& registry) {
    registry.add<Localization>(Localization::className);
    registry.add<musicScript>(musicScript::className);
    registry.add<SceneMusic>(SceneMusic::className);
}

}  // namespace core
