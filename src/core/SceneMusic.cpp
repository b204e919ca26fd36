/*
 * Asks the hub for the scene's music at start, using the two fields that describe registers.
 */
#include "core/SceneMusic.h"

#include "core/GameManager.h"

namespace core {

void SceneMusic::describe(eng::ClassBuilder<SceneMusic>& c) {
    c.field("music", &SceneMusic::music);
    c.field("isforce", &SceneMusic::isforce);
}

void SceneMusic::start() { GameManager::getInstance(world()).playMusic(music, isforce); }

}  // namespace core
