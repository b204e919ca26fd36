/*
 * Fills the shop's captions and box count, and passes purchases on to the game manager. Captions
 * are written at start and again on a change of language, while the count has its own path through
 * refreshView, so a finished purchase updates it without touching the captions.
 */
#include "ui/PanelBuy.h"

#include "core/GameData.h"
#include "core/GameManager.h"
#include "core/Localization.h"
#include "engine/GameObject.h"
#include "engine/UiText.h"
#include "engine/World.h"
#include "ui/PanelHelpers.h"

namespace ui {

void PanelBuy::start() {
    core::GameManager::getInstance(world());
    labels();
    core::Localization::follow(*this, &PanelBuy::labels);
    refreshView();
}

void PanelBuy::labels() {
    using core::Localization;
    // The slot number builds both the path and the price key: slot 2 fills "bg/selbg2/Text_price"
    // from "price2" and shows "x70".
    for (std::size_t i = 0; i < num.size(); ++i) {
        const std::string slot = "bg/selbg" + std::to_string(i) + "/";
        setText(slot + "Text_price", Localization::Get(world(), "price" + std::to_string(i)));
        setText(slot + "Text_title", Localization::Get(world(), "superSupport"));
        setText(slot + "Text_num", num[i]);
        setText(slot + "btnBuy", Localization::Get(world(), "BUY"));
    }
    setText("bg/Text_title", Localization::Get(world(), "itemShop"));
    setText("bg/btnOK", Localization::Get(world(), "btnClose"));
    setText("bg/note", Localization::Get(world(), "buyNote"));
}

// A missing object or label is passed over, so a layout may leave out lines such as "bg/note".
void PanelBuy::setText(const std::string& path, const std::string& text) {
    const eng::GameObject* o = gameObject().child(path);
    if (eng::UiText* label = o ? o->getInChildren<eng::UiText>(true) : nullptr) label->setText(text);
}

void PanelBuy::refreshView() {
    std::string count(1, 'x');
    count += std::to_string(core::GameData::getInstance(world()).nSuperBox);
    if (const eng::GameObject* box = world().find("superBox"))
        if (eng::UiText* label = box->getInChildren<eng::UiText>(true)) label->setText(count);
    setText("bg/Text_owned", count);
}

// The count does not change here; it is redrawn when "refreshView" arrives.
void PanelBuy::OnBuy(int n) { core::GameManager::getInstance(world()).buy(n); }

void PanelBuy::OnOKClick() {
    panels::show(world(), gameObject().id(), false);
    world().setTimeScale(core::GameData::getInstance(world()).timeScale);
    // Undoes the hideBanner(true) that PanelConfirmSupport calls when it opens the shop in battle.
    if (world().sceneName() == "Game") core::GameManager::getInstance(world()).hideBanner(false);
}

}  // namespace ui
