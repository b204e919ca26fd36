#pragma once
// The menus' and panels' behaviours for scene files.
namespace eng {
class BehaviourRegistry;
}

namespace ui {

void registerMenuBehaviours(eng::BehaviourRegistry& registry);

}  // namespace ui
