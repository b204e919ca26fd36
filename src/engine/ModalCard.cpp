/*
 * Keeps cards in a deque whose front is the one on screen, and gives that card its input,
 * countdown, drawing and hold on game time. In a frame, processInput settles the time scale,
 * matches keys and presses against the front card's buttons and then clears the frame's input;
 * lateUpdate runs the countdown; draw paints the card. Hit testing and drawing both take their
 * rectangles from buttonRects, so they agree as long as the width does, which draw records.
 * Callbacks may change the queue, so they are copied out of the card before they run.
 */
#include "engine/ModalCard.h"

#include <algorithm>

#include <SDL.h>
#include <SDL_ttf.h>

#include <nlohmann/json.hpp>

namespace eng {

namespace {

// The card's layout on the canvas, reference pixels.
constexpr float kWidth = 760, kHeight = 420, kMaxHeight = 680;
constexpr float kButtonW = 230, kButtonH = 62, kButtonGap = 24;

float cardLeft(float referenceWidth) { return (referenceWidth - kWidth) / 2; }
// A height of 500 is kept, 900 is cut to 680, and 0 or less gives 420.
float cardHeight(const Card& c) { return c.height > 0 ? std::min(c.height, kMaxHeight) : kHeight; }
// Centred on the 720 pixel canvas height: the usual card starts at 150, the tallest at 20.
float cardTop(const Card& c) { return (720 - cardHeight(c)) / 2; }

std::string countdownLine(const Card& c, double left) {
    std::string text = c.countdownText;
    // Rounds up, so 2.1 seconds left reads "3" and exactly 2 reads "2".
    const std::string secs = std::to_string(static_cast<int>(left + 0.999));
    if (const auto at = text.find("{s}"); at != std::string::npos) text.replace(at, 3, secs);
    return text;
}

void drawText(SDL_Renderer* r, TTF_Font* font, const std::string& text, SDL_Color colour, int centreX, int y,
              int wrap, int* height = nullptr) {
    // This return leaves *height as it was, so callers that add it to a position must set it
    // beforehand.
    if (!font || text.empty()) return;
    // Wrapped lines centre under each other, as a single line centres on the card.
    TTF_SetFontWrappedAlign(font, TTF_WRAPPED_ALIGN_CENTER);
    // The floor of 16 also keeps a negative width from turning into a huge unsigned one.
    SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), colour, static_cast<Uint32>(std::max(16, wrap)));
    if (!s) return;
    if (SDL_Texture* t = SDL_CreateTextureFromSurface(r, s)) {
        const SDL_Rect dst{centreX - s->w / 2, y, s->w, s->h};
        SDL_RenderCopy(r, t, nullptr, &dst);
        SDL_DestroyTexture(t);
    }
    if (height) *height = s->h;
    SDL_FreeSurface(s);
}

}  // namespace

ModalCard::ModalCard(Log& log, std::vector<std::string> fontDirs) : fonts_(log, std::move(fontDirs)) {}

ModalCard::CardId ModalCard::show(Card card) {
    const CardId id = nextId_++;
    const double left = card.countdownSeconds;
    cards_.push_back(Entry{id, std::move(card), left});
    return id;
}

void ModalCard::replace(CardId id, Card card) {
    for (Entry& e : cards_)
        if (e.id == id) {
            // Read before the card is moved from. Clearing countdownDone lets the new content's
            // countdown end in its turn.
            e.left = card.countdownSeconds;
            e.countdownDone = false;
            e.card = std::move(card);
        }
}

// Does not touch the time scale: the next holdTime gives it back if the queue is now empty.
void ModalCard::close(CardId id) {
    cards_.erase(std::remove_if(cards_.begin(), cards_.end(), [id](const Entry& e) { return e.id == id; }), cards_.end());
}

std::vector<ModalCard::Rect> ModalCard::buttonRects(float referenceWidth) const {
    std::vector<Rect> out;
    if (cards_.empty()) return out;
    const std::size_t n = cards_.front().card.buttons.size();
    // Three buttons take 3 * 230 + 2 * 24 = 738, leaving 11 on either side. The test for zero
    // matters because n is unsigned and n - 1 would wrap.
    const float row = static_cast<float>(n) * kButtonW + static_cast<float>(n > 0 ? n - 1 : 0) * kButtonGap;
    float x = cardLeft(referenceWidth) + (kWidth - row) / 2;
    const float y = cardTop(cards_.front().card) + cardHeight(cards_.front().card) - kButtonH - 28;
    for (std::size_t i = 0; i < n; ++i, x += kButtonW + kButtonGap) out.push_back({x, y, kButtonW, kButtonH});
    return out;
}

bool ModalCard::press(const std::string& label) {
    if (cards_.empty()) return false;
    const auto& buttons = cards_.front().card.buttons;
    for (std::size_t i = 0; i < buttons.size(); ++i)
        if (buttons[i].label == label) {
            // pressAt destroys the card that `buttons` refers to, so nothing may read it after
            // this call.
            pressAt(i);
            return true;
        }
    return false;
}

// Needs a showing card and an index within its buttons; both callers make sure of that.
void ModalCard::pressAt(std::size_t index) {
    // The card goes first, so that the callback may show the next one.
    const std::function<void()> callback = cards_.front().card.buttons[index].onPress;
    cards_.pop_front();
    if (callback) callback();
}

// Safe to repeat within a frame: with game time at 1, the first call stores 1 and sets 0, and
// later calls see 0 and keep the 1. If game code sets 0.5 meanwhile, that replaces the stored
// value. Once the queue is empty the value is given back and forgotten, so later calls leave the
// scale alone.
void ModalCard::holdTime(World& world) {
    if (showing()) {
        // Game code that set a speed while the card showed (a panel that opened) wins afterwards.
        if (!heldScale_ || world.timeScale() != 0) heldScale_ = world.timeScale();
        world.setTimeScale(0);
    } else if (heldScale_) {
        world.setTimeScale(*heldScale_);
        heldScale_.reset();
    }
}

void ModalCard::processInput(World& world) {
    // Runs even with no card showing, since a close() since the last frame may have left a scale
    // to give back.
    holdTime(world);
    if (!showing()) return;
    Input& in = world.input();
    const auto& buttons = cards_.front().card.buttons;
    std::optional<std::size_t> hit;
    for (std::size_t i = 0; i < buttons.size() && !hit; ++i)
        for (const std::string& k : buttons[i].keys)
            if (in.keyWentDown(k)) hit = i;
    if (!hit && in.pointerWentDown()) {
        // Uses the width of the last draw, so the press is tested against the buttons as the
        // player saw them.
        const std::vector<Rect> rects = buttonRects(lastReferenceWidth_);
        for (std::size_t i = 0; i < rects.size() && !hit; ++i)
            if (rects[i].contains(in.pointerScreen)) hit = i;
    }
    // Nothing under the card sees this frame's presses and keys.
    const bool held = in.pointerHeld;
    in.beginFrame();
    in.pointerHeld = held;
    if (hit) {
        pressAt(*hit);
        // The callback may have shown another card or left none, so the time scale is settled
        // again in the same frame.
        holdTime(world);
    }
}

void ModalCard::lateUpdate(World& world, double frameSeconds) {
    if (cards_.empty()) return;
    Entry& e = cards_.front();
    if (e.card.countdownSeconds > 0 && !e.countdownDone) {
        e.left -= frameSeconds;
        if (e.left <= 0) {
            e.left = 0;
            e.countdownDone = true;
            // Works on a copy because the callback may replace or close this very card; `e` must
            // not be used after it.
            if (const auto end = e.card.onCountdownEnd) end();
        }
    }
    holdTime(world);
}

Json ModalCard::describe() const {
    Json j = Json::object();
    j["showing"] = showing();
    if (cards_.empty()) return j;
    const Entry& e = cards_.front();
    j["title"] = e.card.title;
    j["lines"] = e.card.lines;
    Json labels = Json::array();
    for (const CardButton& b : e.card.buttons) labels.push_back(b.label);
    j["buttons"] = labels;
    j["secondsLeft"] = e.card.countdownSeconds > 0 ? e.left : 0.0;
    return j;
}

void ModalCard::draw(World&, SDL_Renderer* r, const Viewport& vp) {
    // Recorded even when no card shows, so the first press on a new card is tested at the current
    // width.
    lastReferenceWidth_ = vp.referenceWidth();
    if (cards_.empty()) return;
    const Entry& e = cards_.front();
    const float s = vp.scale;
    const auto px = [s](float v) { return static_cast<int>(v * s); };
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(r, 5, 6, 10, 200);
    SDL_RenderFillRect(r, nullptr);
    const float left = cardLeft(vp.referenceWidth());
    const float top = cardTop(e.card);
    const SDL_Rect box{px(left), px(top), px(kWidth), px(cardHeight(e.card))};
    SDL_SetRenderDrawColor(r, 0x23, 0x28, 0x3a, 250);
    SDL_RenderFillRect(r, &box);
    SDL_SetRenderDrawColor(r, 0xf2, 0xc1, 0x4e, 255);
    // The border is nested one-pixel outlines: six at scale 2, and at least one however small the
    // scale.
    for (int i = 0; i < std::max(1, px(3)); ++i) {
        const SDL_Rect edge{box.x + i, box.y + i, box.w - 2 * i, box.h - 2 * i};
        SDL_RenderDrawRect(r, &edge);
    }
    const int centre = px(left + kWidth / 2);
    const int wrap = px(kWidth - 80);
    int y = px(top + 26), h = 0;
    drawText(r, fonts_.get("", true, std::max(8, px(30))), e.card.title, SDL_Color{0xf2, 0xc1, 0x4e, 255}, centre, y, wrap, &h);
    y += h + px(18);
    TTF_Font* body = fonts_.get("", false, std::max(8, px(22)));
    // The widest line, capped at the wrap width, sets the block's width.
    int blockWidth = 0;
    if (e.card.alignLinesLeft && body)
        for (const std::string& line : e.card.lines) {
            int w = 0;
            if (TTF_SizeUTF8(body, line.c_str(), &w, nullptr) == 0) blockWidth = std::max(blockWidth, std::min(w, wrap));
        }
    for (const std::string& line : e.card.lines) {
        // Reset for each line, since drawText does not set it for an empty one, which then adds
        // only the 8 pixel gap.
        h = 0;
        int lineCentre = centre;
        if (e.card.alignLinesLeft && body) {
            int w = 0;
            // Moves the centre so that left edges meet: with a block of 400, a line of 100 is
            // centred 150 left of the middle and starts at 200 left, as the widest line does.
            if (TTF_SizeUTF8(body, line.c_str(), &w, nullptr) == 0) lineCentre = centre - blockWidth / 2 + std::min(w, wrap) / 2;
        }
        drawText(r, body, line, SDL_Color{0xf3, 0xf1, 0xea, 255}, lineCentre, y, wrap, &h);
        y += h + px(8);
    }
    if (e.card.countdownSeconds > 0 && !e.countdownDone && !e.card.countdownText.empty())
        drawText(r, fonts_.get("", true, std::max(8, px(26))), countdownLine(e.card, e.left), SDL_Color{0xf2, 0xc1, 0x4e, 255},
                 centre, y + px(8), wrap);
    const std::vector<Rect> rects = buttonRects(vp.referenceWidth());
    TTF_Font* label = fonts_.get("", true, std::max(8, px(22)));
    for (std::size_t i = 0; i < rects.size(); ++i) {
        const SDL_Rect b{px(rects[i].x), px(rects[i].y), px(rects[i].w), px(rects[i].h)};
        const bool first = i == 0;
        if (first)
            SDL_SetRenderDrawColor(r, 0xf2, 0xc1, 0x4e, 255);
        else
            SDL_SetRenderDrawColor(r, 0x3a, 0x42, 0x60, 255);
        SDL_RenderFillRect(r, &b);
        const SDL_Color text = first ? SDL_Color{0x2b, 0x22, 0x33, 255} : SDL_Color{0xf3, 0xf1, 0xea, 255};
        int th = 0;
        // One sample text gives the height for all labels, so they sit at the same level in their
        // buttons.
        if (TTF_Font* f = label) TTF_SizeUTF8(f, "Ag", nullptr, &th);
        drawText(r, label, e.card.buttons[i].label, text, b.x + b.w / 2, b.y + (b.h - th) / 2, b.w);
    }
}

}  // namespace eng
