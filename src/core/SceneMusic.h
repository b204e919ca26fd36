#pragma once
// Stand-in for the menus and the battle controller until they exist: when its scene starts it makes
// sure the service hub is up (the first scene of the run creates it) and starts the scene's music.
#include <string>

#include "engine/Behaviour.h"

namespace core {

class SceneMusic : public eng::Behaviour {
public:
    static constexpr const char* className = "SceneMusic";

    std::string music;     // sound name: "bgsound" in the menus, "bgmusic" in battle
    bool isforce = false;  // restart the music even when it is already on

    static void describe(eng::ClassBuilder<SceneMusic>& c);
    void start() override;
};

}  // namespace core
