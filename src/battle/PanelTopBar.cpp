#include "battle/PanelTopBar.h"

#include "core/GameData.h"
#include "core/GameManager.h"
#include "core/Localization.h"
#include "core/MuteSwitch.h"
#include "core/PlayerOptions.h"
#include "core/Tally.h"
#include "engine/GameObject.h"
#include "engine/UiImage.h"
#include "engine/UiText.h"
#include "engine/UiToggle.h"
#include "engine/World.h"

namespace battle {

namespace {

using eng::idOf;

// The object of the first label on or inside `o` (inactive ones included).
eng::ObjectId firstLabelIn(const eng::GameObject* o) {
    const eng::UiText* t = o ? o->getInChildren<eng::UiText>(true) : nullptr;
    return t ? t->objectId() : eng::ObjectId{};
}

bool isOn(const eng::World& world, eng::ObjectId toggle) {
    const eng::GameObject* o = world.get(toggle);
    const eng::UiToggle* t = o ? o->get<eng::UiToggle>() : nullptr;
    return t && t->isOn;
}

std::string twoDigits(int v) {
    std::string s = std::to_string(v);
    if (v <= 9) s.insert(s.begin(), '0');
    return s;
}

}  // namespace

void PanelTopBar::describe(eng::ClassBuilder<PanelTopBar>& c) {
    c.state("textCoin", &PanelTopBar::textCoin);
    c.state("textPeople", &PanelTopBar::textPeople);
    c.state("textRage", &PanelTopBar::textRage);
    c.state("textTime", &PanelTopBar::textTime);
    c.state("textNsuperbox", &PanelTopBar::textNsuperbox);
    c.state("textMenu", &PanelTopBar::textMenu);
    c.state("mainBG", &PanelTopBar::mainBG);
    c.state("toggleMusic", &PanelTopBar::toggleMusic);
    c.state("toggleSFX", &PanelTopBar::toggleSFX);
    c.field("lock1", &PanelTopBar::lock1);
    c.field("lock2", &PanelTopBar::lock2);
    c.field("lock3", &PanelTopBar::lock3);
    c.field("lock4", &PanelTopBar::lock4);
    c.field("lock5", &PanelTopBar::lock5);
    c.field("lock6", &PanelTopBar::lock6);
    c.field("locksupport", &PanelTopBar::locksupport);
    c.field("panelGameMenu", &PanelTopBar::panelGameMenu);
    c.message("refreshView", &PanelTopBar::refreshView);
    c.message("upSpeed", &PanelTopBar::upSpeed);
    c.message("OnClickMainMenu", &PanelTopBar::OnClickMainMenu);
    c.message("OnToggleMusic", &PanelTopBar::OnToggleMusic);
    c.message("OnBack", &PanelTopBar::OnBack);
}

void PanelTopBar::onEnable() {
    core::GameManager::getInstance(world());
    core::GameData& d = core::GameData::getInstance(world());
    d.init();

    const eng::GameObject* bg = gameObject().child("mainbg");
    mainBG = idOf(bg);
    auto under = [&](const char* name) { return idOf(bg ? bg->child(name) : nullptr); };
    textCoin = under("TextCoin");
    textPeople = under("TextPeople");
    textRage = under("TextRage");
    textTime = under("TextTime");
    textMenu = firstLabelIn(world().get(under("btnGameMenu")));
    toggleMusic = under("ToggleMusic");
    toggleSFX = under("ToggleSfx");
    if (const eng::GameObject* p = world().get(textPeople))
        if (const auto* label = p->get<eng::UiText>()) peopleColour_ = label->color;

    refreshView();
    refreshTime();
    labels();
    core::Localization::follow(*this, &PanelTopBar::labels);
    startRoutine("tick", tick());

    // Switching a toggle tells its handler, as the player's touch would: a muted start stops the
    // music the scene may already have started.
    auto show = [&](eng::ObjectId toggle, bool on) {
        if (eng::GameObject* o = world().get(toggle))
            if (auto* t = o->get<eng::UiToggle>()) t->setIsOn(on);
    };
    show(toggleMusic, d.isSoundOn == 1);
    show(toggleSFX, d.isSfxOn == 1);
}

// Objects that come after the bar in the scene (the support-box icon) are there by now.
void PanelTopBar::start() { refreshView(); }

void PanelTopBar::update() {
    if (input().focusLost() && core::PlayerOptions::of(world()).current().pauseOnFocusLoss) OnBack();
}

void PanelTopBar::labels() { setText(textMenu, core::Localization::Get(world(), "menu")); }

void PanelTopBar::setText(eng::ObjectId label, const std::string& text) const {
    if (const eng::GameObject* o = world().get(label))
        if (auto* t = o->get<eng::UiText>()) t->setText(text);
}

void PanelTopBar::refreshView() {
    core::GameData& d = core::GameData::getInstance(world());
    auto hide = [&](eng::ObjectId mark) {
        if (eng::GameObject* o = world().get(mark)) world().setActive(*o, false);
    };
    if (d.cLevel >= 1) {
        hide(lock1);
        hide(lock4);
        hide(locksupport);
    }
    if (d.cLevel >= 2) {
        hide(lock2);
        hide(lock5);
    }
    if (d.cLevel >= 3) {
        hide(lock3);
        hide(lock6);
    }
    if (d.cLevel == -2) {
        for (eng::ObjectId mark : {lock1, lock2, lock3, lock4, lock5, lock6, locksupport}) hide(mark);
        // Endless mode has no gate to show.
        if (eng::GameObject* gateBar = world().find("enemyhp")) world().setActive(*gateBar, false);
    }

    setText(textCoin, std::to_string(d.coin));
    setText(textPeople, std::to_string(d.nPeople) + "/" + std::to_string(d.people));
    if (const eng::GameObject* p = world().get(textPeople))
        if (auto* label = p->get<eng::UiText>()) label->color = d.nPeople > d.people ? kOverCapColour : peopleColour_;
    setText(textRage, std::to_string(d.rage));
    // The icon comes after the bar in the scene, so it is looked up once it is there.
    if (!world().exists(textNsuperbox)) textNsuperbox = firstLabelIn(world().findByPath("superBox"));
    std::string boxes = "x";
    boxes += std::to_string(d.nSuperBox);
    setText(textNsuperbox, boxes);
}

std::string PanelTopBar::clockText(int seconds) {
    const int m = seconds / 60;
    const int s = seconds - 60 * m;
    return twoDigits(m) + ":" + twoDigits(s);
}

void PanelTopBar::refreshTime() { setText(textTime, clockText(core::GameData::getInstance(world()).timeelaspe)); }

eng::Routine PanelTopBar::tick() {
    for (;;) {
        co_await eng::wait(kClockSeconds);
        core::GameData& d = core::GameData::getInstance(world());
        if (!d.isPause) {
            d.timeelaspe = core::Tally::add(d.timeelaspe, 1);
            refreshTime();
        }
    }
}

void PanelTopBar::upSpeed(eng::ObjectId toggle) {
    const bool fast = isOn(world(), toggle);
    world().setTimeScale(fast ? kFastTimeScale : kNormalTimeScale);
    core::GameData::getInstance(world()).timeScale = static_cast<float>(world().timeScale());
    if (const eng::GameObject* o = world().get(toggle))
        if (const eng::GameObject* background = o->child("Background"))
            if (auto* image = background->get<eng::UiImage>()) image->enabled = !fast;
}

void PanelTopBar::OnClickMainMenu() {
    // Until an in-game menu that can resume is in the scene the button does nothing: a pause
    // with no menu to end it would stop the battle for good.
    if (!world().exists(panelGameMenu)) panelGameMenu = idOf(world().findByPath("PanelGameMenu"));
    eng::GameObject* menu = world().get(panelGameMenu);
    if (!menu || !menu->get<eng::Behaviour>()) return;
    // Once open, the menu holds the speed to return to; pausing again would overwrite it with 0.
    if (menu->activeInHierarchy()) return;
    core::GameData::getInstance(world()).timeScale = static_cast<float>(world().timeScale());
    world().setActive(*menu, true);
    world().setTimeScale(0);
}

void PanelTopBar::OnBack() {
    const core::GameData& d = core::GameData::getInstance(world());
    if (world().timeScale() <= 0 || d.isWin || d.isFail) return;
    // A change of scene is under way while the fade's cover shows: a pause now would hold the
    // screen half dark behind a menu the player cannot see.
    if (const eng::GameObject* fade = world().find("PanelFade"))
        if (const auto* cover = fade->get<eng::UiImage>(); cover && cover->enabled) return;
    OnClickMainMenu();
}

void PanelTopBar::OnToggleMusic(eng::ObjectId toggle) {
    const eng::GameObject* o = world().get(toggle);
    if (!o) return;
    const bool on = isOn(world(), toggle);
    if (o->name() == "ToggleMusic")
        core::MuteSwitch::setMusic(world(), on, "bgmusic");
    else if (o->name() == "ToggleSfx")
        core::MuteSwitch::setEffects(world(), on);
}

}  // namespace battle
