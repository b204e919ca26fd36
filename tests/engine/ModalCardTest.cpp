// The service cards: one at a time in the order asked, every press and key of the frame theirs,
// game time held while they show and given back after, countdowns in real time.
#include "EngineFixture.h"

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/ModalCard.h"

namespace {

class ModalCardTest : public fixture::EngineTest {
protected:
    ModalCardTest() {
        world->addSystem(&cards);
        loadJson(R"({"objects": []})");
        world->setTimeScale(1.5);
    }
    ~ModalCardTest() override { world.reset(); }  // before the cards it refers to

    eng::Card card(const std::string& title, std::vector<std::string>* pressed) {
        eng::Card c;
        c.title = title;
        c.buttons = {{"OK", [pressed, title] { pressed->push_back(title + ":OK"); }, {"return"}},
                     {"Cancel", [pressed, title] { pressed->push_back(title + ":Cancel"); }, {"escape"}}};
        return c;
    }

    eng::Log cardLog;
    eng::ModalCard cards{cardLog, {}};
};

TEST_F(ModalCardTest, CardsQueueTakeTheFramesInputAndHoldGameTime) {
    std::vector<std::string> pressed;
    cards.show(card("first", &pressed));
    cards.show(card("second", &pressed));
    frame();
    EXPECT_EQ(world->timeScale(), 0.0) << "game time stands still behind a card";
    const long long steps = world->stepCount();
    frame(30);
    EXPECT_EQ(world->stepCount(), steps);

    world->input().pressKey("escape");
    frame();
    EXPECT_EQ(pressed, std::vector<std::string>{"first:Cancel"});
    EXPECT_FALSE(world->input().backKey()) << "nothing under the card saw the key";
    ASSERT_NE(cards.current(), nullptr);
    EXPECT_EQ(cards.current()->title, "second") << "in the order asked";
    EXPECT_EQ(world->timeScale(), 0.0);

    // A click on the first button, where the card lays it out.
    const auto rects = cards.buttonRects(1280);
    ASSERT_EQ(rects.size(), 2u);
    world->input().pressPointer({rects[0].x + 5, rects[0].y + 5}, {0, 0});
    frame();
    EXPECT_EQ(pressed.back(), "second:OK");
    EXPECT_FALSE(cards.showing());
    EXPECT_EQ(world->timeScale(), 1.5) << "the speed it found comes back";
    frame(3);
    EXPECT_GT(world->stepCount(), steps);
}

TEST_F(ModalCardTest, ACountdownRunsInRealTimeAndTheServiceMayReplaceTheCard) {
    std::vector<std::string> pressed;
    eng::ModalCard::CardId id = 0;
    eng::Card c = card("video", &pressed);
    c.countdownSeconds = 1.0;
    c.countdownText = "{s} s";
    c.onCountdownEnd = [&] { cards.replace(id, card("done", &pressed)); };
    id = cards.show(std::move(c));
    frame(30);
    EXPECT_NEAR(cards.secondsLeft(), 0.5, 0.02) << "real seconds, while game time is stopped";
    EXPECT_EQ(cards.describe()["title"], "video");
    frame(31);
    EXPECT_EQ(cards.describe()["title"], "done");
    EXPECT_TRUE(cards.press("OK"));
    EXPECT_FALSE(cards.press("OK")) << "no card is left to press";
    EXPECT_EQ(pressed, std::vector<std::string>{"done:OK"});

    // Closed from outside, the speed comes back at the next frame, as game code last set it.
    const auto other = cards.show(card("other", &pressed));
    frame();
    world->setTimeScale(3);
    frame();
    EXPECT_EQ(world->timeScale(), 0.0);
    cards.close(other);
    frame();
    EXPECT_EQ(world->timeScale(), 3.0);
}

}  // namespace

namespace {

// A taller card keeps its buttons at its own bottom edge, centred on the 720 canvas, up to its limit.
TEST(ModalCardLayout, ButtonsFollowTheCardsHeight) {
    eng::Log log;
    const struct {
        float height;
        float buttonBottom;  // the button row's lower edge: the card's bottom less its 28 px margin
    } cases[] = {{0, 570 - 28}, {600, 660 - 28}, {2000, 700 - 28}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.height);
        eng::ModalCard cards(log, {});
        eng::Card card;
        card.height = c.height;
        card.buttons = {{"Close", nullptr, {}}};
        cards.show(card);
        const auto rects = cards.buttonRects(1280);
        ASSERT_EQ(rects.size(), 1u);
        EXPECT_FLOAT_EQ(rects[0].y + rects[0].h, c.buttonBottom);
    }
}

}  // namespace
