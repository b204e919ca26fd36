#include "engine/UiSelectable.h"

#include "engine/UiFields.h"

namespace eng {

void UiSelectable::loadCommon(const Json& d) {
    ui::readField(d, "interactable", interactable);
    ui::readField(d, "enabled", enabled);
}

}  // namespace eng
