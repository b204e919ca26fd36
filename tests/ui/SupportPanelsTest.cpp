// The free-crystal video offer and the purchase glue in a small world: what the offer asks of the
// advertising service with and without a video ready (adverts switched off all the same), the
// reward when the video completes, and the glue's crediting of delivered purchases.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/CoreFixture.h"
#include "engine/UiSelectable.h"
#include "engine/UiSystem.h"
#include "engine/UiText.h"
#include "services/Purchaser.h"
#include "ui/MenuBehaviours.h"

namespace {

const std::string kScenes = std::string(GB_SOURCE_DIR) + "/tests/fixtures/scenes/";
constexpr const char* kOffer = "PanelWatchVideo";
// The notice is a child of the offer, so it stops being active in the hierarchy as soon as the
// offer closes, whatever its own flag says.
constexpr const char* kNotice = "PanelWatchVideo/panel/notCached";

class SupportPanelsTest : public coretest::CoreTest {
protected:
    // Both registries are filled here, before a test body can call open() and load a scene that
    // uses the behaviours and UI components.
    SupportPanelsTest() {
        ui::registerMenuBehaviours(reg);
        eng::registerUiComponents(types);
    }

    // The offer is switched on only after the loaded scene has had a frame, and gets a frame of
    // its own before a test reads or clicks it.
    void open() {
        world->loadSceneNow(kScenes + "SupportVideo.json");
        world->setTimeScale(1.5);
        world->frame(1.0 / 60.0);
        world->setActive(obj(kOffer), true);
        world->frame(1.0 / 60.0);
    }
    // A failed assertion leaves only this helper, not the calling test. The frame afterwards lets
    // the click take effect before the caller looks.
    void click(const std::string& path) {
        ASSERT_TRUE(obj(path).activeInHierarchy()) << path;
        obj(path).get<eng::UiSelectable>()->activate();
        world->frame(1.0 / 60.0);
    }
    bool showing(const std::string& path) { return obj(path).activeInHierarchy(); }
    std::string text(const std::string& path) { return obj(path).getInChildren<eng::UiText>(true)->text; }
    core::GameData& data() { return core::GameData::getInstance(*world); }
};

TEST_F(SupportPanelsTest, TheOfferShowsAReadyVideoOrAsksForOneAndSaysSoWhateverTheAdvertSwitch) {
    struct Case {
        bool cached;
        std::vector<std::string> calls;
        bool notice;
    };
    for (const Case& c : {Case{true, {"showRewardedVideo Default"}, false}, Case{false, {"cacheRewardedVideo Default"}, true}}) {
        SCOPED_TRACE(c.cached ? "a video ready" : "none ready");
        // Each case gets its own session, so flags set by the first cannot decide the second.
        newSession(platform);
        open();
        core::GameManager::getInstance(*world).isCachedVideo = c.cached;
        // Calls made while the scene opened are dropped, so the exact comparison below covers the
        // click alone.
        ads.calls.clear();
        session->isAds = false;
        // Starting from 2 proves that the click itself sets the type to 1.
        data().rewarded_video_type = 2;  // what a reset video asked for earlier
        EXPECT_EQ(text("PanelWatchVideo/panel/title"), core::Localization::Get(*world, "videoRewardTip"));

        click("PanelWatchVideo/panel/btnYes");
        EXPECT_EQ(ads.calls, c.calls);
        EXPECT_EQ(data().rewarded_video_type, 1);
        EXPECT_TRUE(showing(kOffer)) << "the offer stays while the video plays or the notice shows";
        EXPECT_EQ(showing(kNotice), c.notice);
        if (c.notice) {
            EXPECT_EQ(text("PanelWatchVideo/panel/notCached/notCachedTitle"), core::Localization::Get(*world, "adsNotReady"));
            click("PanelWatchVideo/panel/notCached/btnOK");
            EXPECT_FALSE(showing(kOffer));
            // showing() would be false here merely because the parent is closed; activeSelf reads
            // the notice's own flag.
            EXPECT_FALSE(obj(kNotice).activeSelf()) << "closed with the offer, not left for the next opening";
            continue;
        }
        // Read just before the callback, so the reward is checked as a difference and needs no
        // fixed starting balance.
        const int crystals = data().nCrystal, flushes = store.flushes;
        // The test plays the advertising service and reports completion itself. The amount passed
        // is 10, yet the balance rises by 2: the reward does not follow the reported amount.
        ads.handlers.didCompleteRewardedVideo("Default", 10);
        EXPECT_EQ(data().nCrystal, crystals + 2);
        // With -1 as the default, a key that was never written fails the check.
        EXPECT_EQ(store.getInt("cystalnum", -1), crystals + 2);
        EXPECT_GT(store.flushes, flushes);
        EXPECT_FALSE(core::GameManager::getInstance(*world).isCachedVideo);
    }
}

TEST_F(SupportPanelsTest, DeliveredPurchasesAreCreditedOnceByIdAndTransaction) {
    open();
    core::GameManager& hub = core::GameManager::getInstance(*world);
    ASSERT_EQ(data().nSuperBox, 2);
    // The id and the store-specific id differ on purpose, which shows that packs are credited by
    // the first of them.
    const auto deliver = [this](const std::string& id, const std::string& transaction) {
        plat::Product p;
        p.definition.id = id;
        p.definition.storeSpecificId = id + "-store";
        p.availableToPurchase = true;
        p.transactionID = transaction;
        return services::Purchaser::ProcessPurchase(*world, p);
    };
    struct Case {
        const char* id;
        const char* transaction;
        int boxesAfter;
    };
    // The running count is 2 + 70 = 72, unchanged for the repeated transaction, then 72 + 20 = 92,
    // and finally 92 + 100 = 192. "Pack3" adds nothing because ids are matched by case.
    for (const Case c : {Case{"pack2", "local-1-a", 72}, Case{"pack2", "local-1-a", 72},  // delivered again: completed only
                         Case{"pack0", "local-2-b", 92}, Case{"pack6", "local-3-c", 92},   // accepted, worth nothing
                         Case{"Pack3", "local-4-d", 92}, Case{"pack3", "local-5-e", 192}}) {
        SCOPED_TRACE(std::string(c.id) + " " + c.transaction);
        const int flushes = store.flushes, before = data().nSuperBox;
        EXPECT_EQ(deliver(c.id, c.transaction), plat::PurchaseProcessingResult::Complete);
        EXPECT_EQ(data().nSuperBox, c.boxesAfter);
        EXPECT_EQ(store.getInt("nSuperBox", -1), c.boxesAfter);
        // A flush is demanded only where the count changed; repeated and worthless deliveries are
        // free to skip it.
        if (c.boxesAfter != before) {
            EXPECT_GT(store.flushes, flushes) << "on disk before the purchase is completed";
        }
    }

    log.clear();
    for (const int index : {-1, 4}) hub.buy(index);
    EXPECT_TRUE(log.lines().empty()) << "an index outside the packs does nothing";
    // A valid index gets as far as the purchaser, whose refusal is logged. That makes the empty
    // log above meaningful: those indices returned earlier.
    hub.buy(2);
    EXPECT_EQ(logLinesWith("BuyProductID FAIL. Not initialized."), 1) << "no store started in this world";
}

}  // namespace
