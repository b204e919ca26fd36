#pragma once
// The start menu's behaviours for scene files: PanelStartMenu and PanelTip.
namespace eng {
class BehaviourRegistry;
}

namespace ui {

void registerMenuBehaviours(eng::BehaviourRegistry& registry);

}  // namespace ui
