/*
 * Shows the hint's two texts in the current language and remembers its dismissal: Close stores a 1
 * that start finds on a later run, while a missing entry reads as 0 and leaves the hint open.
 */
#include "ui/PanelUpGradeTip.h"

#include "core/GameManager.h"
#include "core/Localization.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "ui/PanelHelpers.h"

namespace ui {

void PanelUpGradeTip::labels() {
    panels::setLabel(world(), myTxt, core::Localization::Get(world(), "purchaseTip"));
    if (const eng::GameObject* header = gameObject().child("header"))
        panels::setLabel(world(), header->id(), core::Localization::Get(world(), "tipHeader"));
}

void PanelUpGradeTip::start() {
    labels();
    core::Localization::follow(*this, &PanelUpGradeTip::labels);
    const plat::Platform* platform = core::GameManager::configuredPlatform(world());
    // With no platform configured nothing can be read back, so the hint stays visible.
    if (platform && platform->store.getInt("upgradeTipShown", 0) == 1) panels::show(world(), objectId(), false);
}

void PanelUpGradeTip::Close() {
    panels::show(world(), objectId(), false);
    if (plat::Platform* platform = core::GameManager::configuredPlatform(world())) platform->store.setInt("upgradeTipShown", 1);
}

}  // namespace ui
