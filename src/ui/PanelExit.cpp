/*
 * Captions the quit question whenever the panel is enabled, then answers a press by the pressed
 * object's name, either asking the world to quit or hiding the panel.
 */
#include "ui/PanelExit.h"

#include <string>

#include "core/Localization.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/UiText.h"
#include "engine/World.h"

namespace ui {

void PanelExit::onEnable() {
    const auto label = [this](eng::ObjectId id, const char* key) {
        // An id that finds no object, or an object with no text label, is skipped and the other
        // captions are still set.
        const eng::GameObject* o = world().get(id);
        if (eng::UiText* t = o ? o->getInChildren<eng::UiText>(true) : nullptr) t->setText(core::Localization::Get(world(), key));
    };
    label(txtQuestion, "quitAsk");
    label(btnYes, "btnQuit");
    label(btnNo, "btnNo");
}

void PanelExit::OnClick(eng::ObjectId g) {
    const eng::GameObject* o = world().get(g);
    if (!o) return;
    if (o->name() == "btnYes") {
        log().info("title: the player quits");
        world().requestQuit();
    } else if (o->name() == "btnNo") {
        OnBack();
    }
}

void PanelExit::OnBack() { world().setActive(gameObject(), false); }

}  // namespace ui
