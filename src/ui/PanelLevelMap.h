#pragma once
// The campaign map of the menu scene: the six nights as places along a road. A night is won
// (below the record's levelPassed), next (the first not yet won) or locked (further on, not
// clickable). The map opens with the next night selected (the last one once all are won); the
// player may select any open night (won or next) and play it, a won one again as often as wanted.
// Once all six are won the endless control shows and starts endless mode.
//
// Choosing: a click on a node selects it and a click on the selected node plays it; the arrow keys
// move the selection over the open nights in road order (right/up onward, left/down back, the
// endless control after the last night), stopping at both ends; Enter (or the keypad's Enter)
// and the Play button play the selection. Playing puts the night in GameData.pickedLevel and sends
// "returnTitle" with fade code 3 to "PanelFade", so the battle scene starts that night at once. The
// Back button fades to the title screen (code 1); the back key is the sound object's (musicScript).
// Once a fade has been asked for, the map takes no further choice.
//
// Once a night is won the Upgrades control shows and opens the scene's own upgrade shop over the map
// (the map takes no keys while the shop is open); the shop's next control plays the selected night.
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/ClassInfo.h"
#include "engine/Math.h"
#include "engine/ObjectId.h"

namespace ui {

class PanelLevelMap : public eng::Behaviour {
public:
    static constexpr const char* className = "PanelLevelMap";
    // The time scale the map sets when it finds the game paused (a battle may have left it at 0):
    // the fade counts physics steps and would never end at 0.
    static constexpr float kRunningTimeScale = 1.5f;
    // Level code of endless mode, as a selection and as GameData.pickedLevel.
    static constexpr int kEndlessLevel = -2;
    // No selection (before the map starts).
    static constexpr int kNone = -100;

    // The nights' nodes in road order (night 1 first): buttons with a UiImage and a first UiText,
    // the night's number (hidden on a locked node, whose padlock stands in its place); a child
    // named "caption", when a node has one, shows on a locked node and tells how it opens.
    std::vector<eng::ObjectId> nights;
    // Drawn around the selected node: its rect is moved onto the node's, so it must share the nodes'
    // parent and, like them, be placed by its centre (pivot 0.5, 0.5).
    eng::ObjectId ring;
    eng::ObjectId btnPlay;       // plays the selection
    eng::ObjectId btnEndless;    // starts endless mode; hidden until all nights are won
    eng::ObjectId endlessFrame;  // shown around the endless control while it is selected; may be absent
    eng::ObjectId btnBack;       // to the title screen
    eng::ObjectId txtTitle;      // the map's title
    eng::ObjectId txtName;       // the selected night's name
    eng::ObjectId txtState;      // the selected night's state
    // Opens the upgrade shop; hidden until a night is won. The shop and its close control may be
    // absent; a shop the scene leaves null is looked up as "PanelUpgrade" / "btnUpgradeCLOSE".
    eng::ObjectId btnUpgrades;
    eng::ObjectId panelUpgrade, btnUpgradeCLOSE;
    // The node looks, sprite paths under assets/sprites.
    std::string imageOpen = "ui/map_node.svg";
    std::string imageWon = "ui/map_node_won.svg";
    std::string imageLocked = "ui/map_node_locked.svg";
    // The number's colour on an open node (dark centre) and on a won one (gold centre).
    eng::Color numberColor{0.953f, 0.945f, 0.918f, 1};
    eng::Color numberColorWon{0.169f, 0.133f, 0.2f, 1};

    // The selected night (0..5), kEndlessLevel for the endless control, kNone before the start.
    int selected = kNone;
    // A fade has been asked for.
    bool leaving = false;

    static void describe(eng::ClassBuilder<PanelLevelMap>& c) {
        c.field("nights", &PanelLevelMap::nights);
        c.field("ring", &PanelLevelMap::ring);
        c.field("btnPlay", &PanelLevelMap::btnPlay);
        c.field("btnEndless", &PanelLevelMap::btnEndless);
        c.field("endlessFrame", &PanelLevelMap::endlessFrame);
        c.field("btnBack", &PanelLevelMap::btnBack);
        c.field("txtTitle", &PanelLevelMap::txtTitle);
        c.field("txtName", &PanelLevelMap::txtName);
        c.field("txtState", &PanelLevelMap::txtState);
        c.field("btnUpgrades", &PanelLevelMap::btnUpgrades);
        c.field("panelUpgrade", &PanelLevelMap::panelUpgrade);
        c.field("btnUpgradeCLOSE", &PanelLevelMap::btnUpgradeCLOSE);
        c.field("imageOpen", &PanelLevelMap::imageOpen);
        c.field("imageWon", &PanelLevelMap::imageWon);
        c.field("imageLocked", &PanelLevelMap::imageLocked);
        c.field("numberColor", &PanelLevelMap::numberColor);
        c.field("numberColorWon", &PanelLevelMap::numberColorWon);
        c.state("selected", &PanelLevelMap::selected);
        c.state("leaving", &PanelLevelMap::leaving);
        c.message("OnClick", &PanelLevelMap::OnClick);
        c.message("select", &PanelLevelMap::select);
        c.message("play", &PanelLevelMap::play);
    }

    void start() override;
    // The keyboard: arrows move the selection, Enter plays it.
    void update() override;

    // Every control of the map, g being the clicked object: a node selects its night (plays it when
    // already selected), "btnPlay" plays the selection, "btnEndless" starts endless mode,
    // "btnBack" goes to the title screen, "btnUpgrades" opens the upgrade shop. Locked nights and unknown objects do nothing.
    void OnClick(eng::ObjectId g);
    // Selects a night (0..5) or the endless control (kEndlessLevel); refused unless open.
    void select(int level);
    // Plays a night (0..5) or endless mode (kEndlessLevel); refused unless open.
    void play(int level);

    // Whether the player may choose this level with the record's progress.
    static bool isOpen(int level, int levelPassed, int totalLevel);

private:
    // The choices in road order: the open nights, then endless when offered.
    std::vector<int> choices() const;
    void move(int step);
    // Asks "PanelFade" for the scene change; false (and a log line) when the scene has none.
    bool leave(int fadeCode);
    void showNodes();
    void showSelection();
    std::string stateText(int level) const;
    void setText(eng::ObjectId id, const std::string& text);
    void show(eng::ObjectId id, bool on);
    void openShop();
};

}  // namespace ui
