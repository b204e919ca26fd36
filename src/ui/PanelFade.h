#pragma once
// The fade that carries every change of scene. For now it only keeps the last fade code, which
// outlives the scene that received it: the battle scene's start menu reads it to tell a fresh
// start (show the menu) from a continue or a retry (code 3: start the battle at once).
#include "engine/Behaviour.h"
#include "engine/ClassInfo.h"

namespace ui {

class PanelFade : public eng::Behaviour {
public:
    // The last fade code received; -100 at program start. -1 and 3 load "Game", 2 "LevelMenu".
    static int returnType;

    static void describe(eng::ClassBuilder<PanelFade>&) {}
};

}  // namespace ui
