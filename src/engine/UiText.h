#pragma once
// A text label drawn inside its object's rect (UiRect.h; an object without one fills its parent's
// rect). The font is DejaVu Sans (or another .ttf by file name), `size` is its height in
// reference pixels and follows the output's scale, so text stays sharp on every screen. Change
// `text` at any time: the drawing notices and renders it again. `shrinkToFit` lowers the size for
// a text longer than its rect.
#include <cstddef>
#include <string>

#include "engine/Component.h"
#include "engine/Math.h"

namespace eng {

class UiText : public Component {
public:
    static constexpr OwnKind<UiText> kKind{ComponentKind::uiText};
    UiText() { addKind(kKind.kind); }
    enum class Align { start, centre, end };  // left/top, centre/middle, right/bottom

    std::string text;
    float size = 24;             // reference pixels
    Color color{1, 1, 1, 1};
    bool bold = false;
    std::string font;            // a .ttf file name; empty for DejaVu Sans
    Align horizontal = Align::start;
    Align vertical = Align::start;
    bool wrap = false;           // break lines to fit the rect's width ("\n" always breaks)
    bool enabled = true;         // a disabled label is not drawn
    bool raycastTarget = false;  // takes pointer presses (keeps them from the field)
    // 0: off. Else the smallest fraction of `size` the label may shrink to so that it fits its
    // rect: each of its lines on one line if it can, else (with `wrap`) wrapped within the rect's
    // height. Below that fraction it stays at the fraction and overflows.
    float shrinkToFit = 0;
    static constexpr float kShrinkDefault = 0.6f;  // "shrinkToFit": true

    // What the last draw made of the label: its size in reference pixels, its lines, and whether
    // they fitted the rect. Written by the painter; size 0 until drawn.
    struct Drawn {
        float size = 0;
        int lines = 0;
        bool fits = false;
    };
    mutable Drawn drawn;

    void setText(std::string t) { text = std::move(t); }

    // The most of a text that is drawn: its first kMaxDrawnLines lines and kMaxDrawnBytes bytes,
    // far beyond any label, so that a runaway text (a language value, a script's field) costs one
    // cut and one log line instead of a render too big for any screen, tried again every frame.
    static constexpr std::size_t kMaxDrawnBytes = 4096;
    static constexpr int kMaxDrawnLines = 100;
    // `text` as drawn: whole, or cut at a line break or a character's edge within the limits with
    // "..." after it (then `cut` is set).
    static std::string drawable(const std::string& text, bool* cut = nullptr);

    std::string_view typeName() const override { return "UiText"; }
    void load(const Json& desc, LoadContext& ctx) override;
    Json inspect() const override;
};

}  // namespace eng
