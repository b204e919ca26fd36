// The upgrade shop's reset in a small world built from the shop's own part file: the confirmation,
// the rewarded video it asks for, and the refund when the service reports the video watched.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "core/CoreFixture.h"
#include "engine/UiImage.h"
#include "engine/UiSelectable.h"
#include "engine/UiSystem.h"
#include "engine/UiText.h"
#include "ui/MenuBehaviours.h"

namespace {

// Each test gets its own fixture, with the menu behaviours and UI components registered before
// open() loads the panel that uses them.
class UpgradeShopTest : public coretest::CoreTest {
protected:
    UpgradeShopTest() {
        ui::registerMenuBehaviours(reg);
        eng::registerUiComponents(types);
    }

    // Loads the real panel file through an include, creates the game manager before the panel
    // becomes active, then runs one frame so the panel can settle before a test reads it.
    void open() {
        loadJson(R"({"objects": [{"include": ")" + std::string(GB_SOURCE_DIR) +
                 R"(/assets/scenes/parts/PanelUpgrade.json"}]})");
        core::GameManager::getInstance(*world);
        world->setActive(obj("PanelUpgrade"), true);
        world->frame(1.0 / 60.0);
    }
    // The assertion makes a click on a hidden button fail with its path. A fatal failure leaves
    // only this helper, so the calling test carries on with its next line.
    void click(const std::string& path) {
        ASSERT_TRUE(obj(path).activeInHierarchy()) << path;
        obj(path).get<eng::UiSelectable>()->activate();
        world->frame(1.0 / 60.0);
    }
    // Counts the enabled crystal images over three rows of seven, so the result runs from 0 to 21;
    // each bool adds 0 or 1.
    int lit() {
        int n = 0;
        for (int row = 0; row < 3; ++row)
            for (int k = 0; k < 7; ++k)
                n += obj("PanelUpgrade/panel/sel" + std::to_string(row) + "/lights/crystal" + std::to_string(k))
                         .get<eng::UiImage>()
                         ->enabled;
        return n;
    }
    std::string counter() { return obj("PanelUpgrade/panel/coinTab/text").get<eng::UiText>()->text; }
};

TEST_F(UpgradeShopTest, AWatchedResetVideoRefundsEveryLevelBought) {
    struct Case {
        bool adverts;
        bool videoAsked;
        int crystalsAfter;
    };
    // Five heroes at 6_6_6 hold 5 * 18 = 90 levels, and the 3 crystals in hand plus 90 refunded
    // make 93. With isAds at 1 no video is requested, so the count stays at 3.
    for (const Case& c : {Case{true, true, 93}, Case{false, false, 3}}) {
        SCOPED_TRACE(c.adverts);
        store.deleteAll();
        for (int i = 0; i < 5; ++i) store.setString(core::GameData::heroStateKey(i), "6_6_6");
        store.setInt("cystalnum", 3);
        store.setInt("isAds", c.adverts ? 0 : 1);
        // The store is filled before the new session starts, so the session begins from these
        // values and not from those of the previous case.
        newSession(platform);
        // Dropping earlier calls lets the count below cover this case alone.
        ads.calls.clear();
        open();
        EXPECT_EQ(lit(), 18) << "six lights in each of the three rows";

        click("PanelUpgrade/panel/btnReset");
        click("PanelUpgrade/resetupgradestip/panel/btnYes");
        EXPECT_EQ(core::GameData::getInstance(*world).rewarded_video_type, 2);
        EXPECT_EQ(std::count(ads.calls.begin(), ads.calls.end(), "showRewardedVideo Default"), c.videoAsked ? 1 : 0);
        EXPECT_TRUE(obj("PanelUpgrade/resetupgradestip").activeInHierarchy()) << "open while the video plays";
        EXPECT_EQ(core::GameData::getInstance(*world).nCrystal, 3) << "nothing before the video is watched";
        if (!c.videoAsked) continue;

        const int flushes = store.flushes;
        // Calling the handler directly plays the part of the service reporting a finished video;
        // the refund hangs on this call, not on the Yes button.
        ads.handlers.didCompleteRewardedVideo("Default", 1);
        const core::GameData& d = core::GameData::getInstance(*world);
        EXPECT_EQ(d.nCrystal, c.crystalsAfter);
        EXPECT_EQ(store.getInt("cystalnum", 0), c.crystalsAfter);
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(store.getString(core::GameData::heroStateKey(i), ""), "0_0_0") << i;
            EXPECT_EQ(*core::GameData::getInstance(*world).heroState(i), (core::UpgradeState{0, 0, 0})) << i;
        }
        EXPECT_EQ(counter(), "x " + std::to_string(c.crystalsAfter));
        EXPECT_EQ(lit(), 0);
        EXPECT_FALSE(obj("PanelUpgrade/resetupgradestip").activeInHierarchy());
        EXPECT_GE(store.flushes - flushes, 1) << "the refund is saved";
        // The states are the shop's own arrays again: buying for one hero leaves the others alone.
        click("PanelUpgrade/panel/sel0/plus");
        EXPECT_EQ(d.hero0State, (core::UpgradeState{1, 0, 0}));
        EXPECT_EQ(d.hero1State, (core::UpgradeState{0, 0, 0}));
    }
}

TEST_F(UpgradeShopTest, TheBackKeyCancelsTheConfirmationFirstThenClosesTheShop) {
    open();
    click("PanelUpgrade/panel/btnReset");
    // Taken after the reset click, so the final difference covers just the two back presses, which
    // together must flush exactly once.
    const int flushes = store.flushes;
    world->send(obj("PanelUpgrade").id(), "OnBack");
    EXPECT_FALSE(obj("PanelUpgrade/resetupgradestip").activeInHierarchy());
    EXPECT_TRUE(obj("PanelUpgrade").activeInHierarchy());
    world->send(obj("PanelUpgrade").id(), "OnBack");
    EXPECT_FALSE(obj("PanelUpgrade").activeInHierarchy());
    EXPECT_EQ(store.flushes - flushes, 1);
}

}  // namespace
