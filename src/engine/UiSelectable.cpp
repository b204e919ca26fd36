/*
 * Reads the two switches that decide whether a widget accepts pointer presses.
 */
#include "engine/UiSelectable.h"

#include "engine/SceneFields.h"

namespace eng {

void UiSelectable::loadCommon(const Json& d) {
    readField(d, "interactable", interactable);
    readField(d, "enabled", enabled);
}

}  // namespace eng
