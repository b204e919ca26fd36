/*
 * Clicks, keys and messages all end in select() or play(), and both ask isOpen() before they
 * change anything. Progress is read from GameData at each call and clamped by levelsWon(), so this
 * code holds no copy of it that could go stale. start() has to run first: it loads the stored
 * progress, draws the nodes and makes the first selection. The way out to another scene is
 * leave(), which raises `leaving`; from then on update(), OnClick(), select() and play() return at
 * once.
 */
#include "ui/PanelLevelMap.h"

#include <algorithm>

#include "core/GameData.h"
#include "core/GameManager.h"
#include "core/Localization.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/UiButton.h"
#include "engine/UiImage.h"
#include "engine/UiRect.h"
#include "engine/UiText.h"
#include "engine/World.h"

namespace ui {

namespace {

// Fade codes of the scene changes the map asks for.
constexpr int kFadeToBattle = 3;
constexpr int kFadeToTitle = 1;

// The stored progress is read from outside; a value out of range counts as the nearest sound one.
int levelsWon(const core::GameData& data) { return std::clamp(data.levelPassed, 0, data.totalLevel); }

}  // namespace

// Levels count from 0, so levelPassed is also the index of the next night. With totalLevel 6 and
// levelPassed 2, levels 0 to 2 are open and 3 is not; endless opens at 6. The endless code is
// negative and so is tested before the range. `level < totalLevel` is still needed once all are
// won, when level 6 would pass `level <= levelPassed`.
bool PanelLevelMap::isOpen(int level, int levelPassed, int totalLevel) {
    if (level == kEndlessLevel) return levelPassed >= totalLevel;
    return level >= 0 && level < totalLevel && level <= levelPassed;
}

// The hub comes first, because everything below reads the progress it loads. The opening selection
// is an index: with six nights, 2 won selects level 2, and 6 won selects level 5, since there is
// no level 6.
void PanelLevelMap::start() {
    core::GameManager& hub = core::GameManager::getInstance(world());  // loads the stored progress
    if (world().timeScale() == 0) world().setTimeScale(kRunningTimeScale);
    hub.playMusic("bgsound", false);

    const core::GameData& data = core::GameData::getInstance(world());
    setText(txtTitle, core::Localization::Get(world(), "mapTitle"));
    setText(btnPlay, core::Localization::Get(world(), "btnPlay"));
    setText(btnEndless, core::Localization::Get(world(), "btnEndless"));
    setText(btnBack, core::Localization::Get(world(), "btnBack"));
    setText(btnUpgrades, core::Localization::Get(world(), "btnUpgradeShop"));
    show(btnEndless, isOpen(kEndlessLevel, levelsWon(data), data.totalLevel));
    // Offered, as on the start menu, once a night is won.
    show(btnUpgrades, levelsWon(data) > 0);
    // A shop set by the scene is kept; the lookup fills in only a handle that leads to no object.
    // When the lookup fails too, openShop() does nothing.
    if (!world().exists(panelUpgrade))
        if (const eng::GameObject* shop = world().findByPath("PanelUpgrade")) panelUpgrade = shop->id();
    if (!world().exists(btnUpgradeCLOSE))
        if (const eng::GameObject* close = world().findByPath("btnUpgradeCLOSE")) btnUpgradeCLOSE = close->id();
    // The nodes' looks are set here once; a later selection changes only the ring, the endless
    // frame and the texts.
    showNodes();
    // The next night to win, or the last night once all are won.
    select(std::min(levelsWon(data), data.totalLevel - 1));
}

void PanelLevelMap::update() {
    if (leaving) return;
    // The open shop lies over the map: its keys are not the map's.
    if (const eng::GameObject* shop = world().get(panelUpgrade); shop && shop->activeInHierarchy()) return;
    const eng::Input& in = input();
    // One chain, so a frame does at most one thing: onward wins over back, and a move wins over
    // Enter.
    if (in.keyWentDown("right") || in.keyWentDown("up")) move(+1);
    else if (in.keyWentDown("left") || in.keyWentDown("down")) move(-1);
    else if (in.keyWentDown("return") || in.keyWentDown("keypad enter")) play(selected);
}

void PanelLevelMap::OnClick(eng::ObjectId g) {
    const eng::GameObject* o = world().get(g);
    if (!o || leaving) return;
    // Nodes are matched by handle before any name is looked at, so a node's object may have any
    // name.
    const auto node = std::find(nights.begin(), nights.end(), g);
    if (node != nights.end()) {
        // The position in `nights` is the level itself, so the scene's order of the nodes decides
        // which night each one starts.
        const int level = static_cast<int>(node - nights.begin());
        if (level == selected) play(level);
        else select(level);
        return;
    }
    const std::string& name = o->name();
    if (name == "btnPlay") play(selected);
    else if (name == "btnEndless") play(kEndlessLevel);
    else if (name == "btnBack") leave(kFadeToTitle);
    else if (name == "btnUpgrades") openShop();
}

// Without a shop the close control stays as it is too. An active shop is also what makes update()
// ignore the keys.
void PanelLevelMap::openShop() {
    eng::GameObject* shop = world().get(panelUpgrade);
    if (!shop) return;
    world().setActive(*shop, true);
    send(panelUpgrade, "refreshView", {}, false);
    show(btnUpgradeCLOSE, true);
}

// Also reached as a message, so it checks for itself. A refused level leaves the old selection and
// its display untouched.
void PanelLevelMap::select(int level) {
    const core::GameData& data = core::GameData::getInstance(world());
    if (leaving || !isOpen(level, levelsWon(data), data.totalLevel)) return;
    selected = level;
    showSelection();
}

void PanelLevelMap::play(int level) {
    core::GameData& data = core::GameData::getInstance(world());
    if (leaving || !isOpen(level, levelsWon(data), data.totalLevel)) return;
    selected = level;
    // The pick has to be in the record before the scene change is asked for, as the battle scene
    // takes its night from there. If leave() fails, it is taken back so that no later battle
    // starts from a stale pick.
    data.pickedLevel = level;
    if (!leave(kFadeToBattle)) data.pickedLevel = core::GameData::kNoPick;
}

// With six nights and 2 won this gives 0, 1, 2; with all won it gives 0 to 5 and then -2 for
// endless.
std::vector<int> PanelLevelMap::choices() const {
    const core::GameData& data = core::GameData::getInstance(world());
    std::vector<int> out;
    for (int level = 0; level < data.totalLevel; ++level)
        if (isOpen(level, levelsWon(data), data.totalLevel)) out.push_back(level);
    if (isOpen(kEndlessLevel, levelsWon(data), data.totalLevel)) out.push_back(kEndlessLevel);
    return out;
}

// Steps through positions in choices(), not level codes, because endless (-2) does not follow 5 by
// counting. With all won, a step of +1 from level 5 goes from position 5 to 6, which holds -2.
void PanelLevelMap::move(int step) {
    const std::vector<int> order = choices();
    const auto at = std::find(order.begin(), order.end(), selected);
    // Before a selection is made, kNone is not in the list and the arrows do nothing.
    if (at == order.end()) return;
    // Signed on purpose: a step back from the first night gives -1, which the range test catches
    // before the cast to an unsigned index.
    const long next = (at - order.begin()) + step;
    if (next < 0 || next >= static_cast<long>(order.size())) return;  // no wrap-around
    select(order[static_cast<std::size_t>(next)]);
}

bool PanelLevelMap::leave(int fadeCode) {
    const eng::GameObject* fade = world().find("PanelFade");
    if (!fade) {
        log().warning("level map: no PanelFade in the scene; staying on the map");
        return false;
    }
    // Raised only once a fade is found, so a scene without one leaves the map usable, and before
    // the message goes out, so no further choice gets in.
    leaving = true;
    send(fade->id(), "returnTitle", fadeCode);
    return true;
}

// A node gets one of three looks. With 2 won, level 1 is won, level 2 open and level 3 locked. Won
// is tested before open, because a won night is open as well. Handles without an object are
// skipped but still count as a level.
void PanelLevelMap::showNodes() {
    const core::GameData& data = core::GameData::getInstance(world());
    const int won = levelsWon(data);
    for (std::size_t i = 0; i < nights.size(); ++i) {
        eng::GameObject* node = world().get(nights[i]);
        if (!node) continue;
        const int level = static_cast<int>(i);
        const bool open = isOpen(level, won, data.totalLevel);
        if (eng::UiImage* img = node->get<eng::UiImage>())
            img->image = level < won ? imageWon : open ? imageOpen : imageLocked;
        if (eng::UiButton* button = node->get<eng::UiButton>()) button->interactable = open;
        if (eng::UiText* number = node->getInChildren<eng::UiText>(true)) {
            number->setText(std::to_string(level + 1));
            number->color = level < won ? numberColorWon : numberColor;
            number->enabled = open;
        }
        // The caption is the reverse of the number: shown while locked, hidden once open.
        if (eng::GameObject* caption = node->child("caption")) {
            if (eng::UiText* t = caption->getInChildren<eng::UiText>(true)) t->setText(open ? "" : stateText(level));
            world().setActive(*caption, !open);
        }
    }
}

// The texts are set first, so they are right even in a scene without a ring. The ring is hidden
// whenever there is no node rect to surround: for endless, for a selection outside `nights`, or
// for a missing node.
void PanelLevelMap::showSelection() {
    const bool endless = selected == kEndlessLevel;
    setText(txtName, core::Localization::Get(world(), endless ? "btnEndless" : "levelname" + std::to_string(selected)));
    setText(txtState, stateText(selected));
    show(endlessFrame, endless);
    eng::GameObject* r = world().get(ring);
    if (!r) return;
    const eng::GameObject* node = endless || selected < 0 || selected >= static_cast<int>(nights.size())
                                      ? nullptr
                                      : world().get(nights[static_cast<std::size_t>(selected)]);
    const eng::UiRect* at = node ? node->get<eng::UiRect>() : nullptr;
    eng::UiRect* rect = r->get<eng::UiRect>();
    // The ring shares the nodes' parent and, like them, is placed by its centre.
    if (at && rect) {
        // Anchors and position are copied together, since a position means the same place only
        // under the same anchors. The ring keeps its own size.
        rect->anchorMin = at->anchorMin;
        rect->anchorMax = at->anchorMax;
        rect->position = at->position;
    }
    show(ring, at != nullptr);
}

// Endless is tested first: its code -2 is below any count of wins and would otherwise read as won.
std::string PanelLevelMap::stateText(int level) const {
    const core::GameData& data = core::GameData::getInstance(world());
    const int won = levelsWon(data);
    if (level == kEndlessLevel) return core::Localization::Get(world(), "mapEndless");
    if (level < won) return core::Localization::Get(world(), "mapWon");
    if (level == won) return core::Localization::Get(world(), "mapNext");
    // "#" in the text stands for the night to win first: the one just before, numbered from 1.
    std::string text = core::Localization::Get(world(), "mapLocked");
    // Level 3 is the fourth night and waits for level 2, which the player knows as night 3, so the
    // level code is already the number to insert. Only the first "#" is replaced; a text without
    // one is returned unchanged.
    if (const std::size_t mark = text.find('#'); mark != std::string::npos) text.replace(mark, 1, std::to_string(level));
    return text;
}

void PanelLevelMap::setText(eng::ObjectId id, const std::string& text) {
    const eng::GameObject* o = world().get(id);
    if (eng::UiText* label = o ? o->getInChildren<eng::UiText>(true) : nullptr) label->setText(text);
}

// Compares the object's own flag, not its parents', and calls setActive() only for a real change.
void PanelLevelMap::show(eng::ObjectId id, bool on) {
    eng::GameObject* o = world().get(id);
    if (o && o->activeSelf() != on) world().setActive(*o, on);
}

}  // namespace ui
