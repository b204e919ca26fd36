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
    using core::Localization;
    core::GameManager::getInstance();
    for (std::size_t i = 0; i < num.size(); ++i) {
        const std::string slot = "bg/selbg" + std::to_string(i) + "/";
        setText(slot + "Text_price", Localization::Get("price" + std::to_string(i)));
        setText(slot + "Text_title", Localization::Get("superSupport"));
        setText(slot + "Text_num", num[i]);
        setText(slot + "btnBuy", Localization::Get("BUY"));
    }
    setText("bg/Text_title", Localization::Get("itemShop"));
    setText("bg/btnOK", Localization::Get("btnClose"));
    refreshView();
}

void PanelBuy::setText(const std::string& path, const std::string& text) {
    const eng::GameObject* o = gameObject().child(path);
    if (eng::UiText* label = o ? o->getInChildren<eng::UiText>(true) : nullptr) label->setText(text);
}

void PanelBuy::refreshView() {
    std::string count(1, 'x');
    count += std::to_string(core::GameData::getInstance().nSuperBox);
    if (const eng::GameObject* box = world().find("superBox"))
        if (eng::UiText* label = box->getInChildren<eng::UiText>(true)) label->setText(count);
    setText("bg/Text_owned", count);
}

void PanelBuy::OnBuy(int n) { core::GameManager::getInstance().buy(n); }

void PanelBuy::OnOKClick() {
    panels::show(world(), gameObject().id(), false);
    world().setTimeScale(core::GameData::getInstance().timeScale);
    if (world().sceneName() == "Game") core::GameManager::getInstance().hideBanner(false);
}

}  // namespace ui
