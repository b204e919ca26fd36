#pragma once
// Cards over everything, for a platform service that must speak to the player itself (a stand-in
// advert, a checkout, a local leaderboard): a title, lines of text, an optional countdown and a row
// of buttons. Cards queue: one shows at a time, in the order they were asked for.
//
// While a card shows it takes every press and key of the frame, so nothing under it sees them, and
// game time stands still; when the last card goes the time scale is set back to what it was (or to
// what game code set it to meanwhile). Countdowns count real seconds of frames, so they run while
// the game is stopped. Button callbacks run inside the frame, on the main thread, after the card
// has closed; they may show further cards.
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/FontCache.h"
#include "engine/Math.h"
#include "engine/RenderLayer.h"
#include "engine/Value.h"
#include "engine/World.h"

namespace eng {

struct CardButton {
    std::string label;
    std::function<void()> onPress;  // runs after the card has closed; may be empty
    std::vector<std::string> keys;  // key names that press it ("return", "escape", "y")
};

struct Card {
    std::string title;
    std::vector<std::string> lines;
    std::vector<CardButton> buttons;
    // Real seconds until onCountdownEnd runs (0: no countdown). The card stays open; the callback
    // usually replaces it (replace()) with one that has a way out.
    double countdownSeconds = 0;
    std::function<void()> onCountdownEnd;
    // Shown under the lines while the countdown runs; "{s}" becomes the whole seconds left.
    std::string countdownText;
    // Reference pixels; 0 or less for the usual 420, at most 680 (a list of a dozen lines).
    float height = 0;
    // Lines start at one left edge, the block centred on the card: columns padded with figure
    // spaces line up. Otherwise each line is centred.
    bool alignLinesLeft = false;
};

class ModalCard : public WorldSystem, public RenderLayer {
public:
    using CardId = int;

    ModalCard(Log& log, std::vector<std::string> fontDirs);

    // Queues a card; it shows when the cards before it have closed. Returns its id.
    CardId show(Card card);
    // Puts new content on a queued or showing card (its countdown starts again from the new one's).
    void replace(CardId id, Card card);
    // Takes the card away without pressing anything; unknown ids do nothing.
    void close(CardId id);
    bool showing() const { return !cards_.empty(); }
    // The card on screen; null for none.
    const Card* current() const { return cards_.empty() ? nullptr : &cards_.front().card; }
    double secondsLeft() const { return cards_.empty() ? 0 : cards_.front().left; }
    // Presses the shown card's button of that label, as a click would; false when there is none.
    bool press(const std::string& label);
    // {"showing", "title", "lines", "buttons", "secondsLeft"} of the card on screen.
    Json describe() const;

    FramePhaseSet phases() const override { return {FramePhase::input, FramePhase::services}; }
    void processInput(World& world) override;
    void lateUpdate(World& world, double frameSeconds) override;
    int order() const override { return 900; }  // over the UI, under the notice banner
    void draw(World& world, SDL_Renderer* renderer, const Viewport& viewport) override;

    // Where the shown card's buttons lie on the 1280x720 canvas (laid out for this width).
    struct Rect {
        float x, y, w, h;
        bool contains(Vec2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
    };
    std::vector<Rect> buttonRects(float referenceWidth) const;

private:
    struct Entry {
        CardId id;
        Card card;
        double left;  // countdown, real seconds
        bool countdownDone = false;
    };
    void pressAt(std::size_t index);
    void holdTime(World& world);

    FontCache fonts_;
    std::deque<Entry> cards_;
    CardId nextId_ = 1;
    std::optional<double> heldScale_;  // the time scale to give back when the last card goes
    float lastReferenceWidth_ = 1280;
};

}  // namespace eng
