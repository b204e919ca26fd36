#pragma once
// Rectangles and placements on the screen canvas, in reference pixels (the 1280x720 canvas scaled
// to the output's height; y down, origin at the top-left corner).
#include <algorithm>
#include <cmath>

#include "engine/Math.h"

namespace eng {

struct UiBox {
    float x = 0, y = 0, w = 0, h = 0;

    float right() const { return x + w; }
    float bottom() const { return y + h; }
    Vec2 centre() const { return {x + w * 0.5f, y + h * 0.5f}; }
    // Edges count on the left and top, not on the right and bottom, so that boxes that share an
    // edge never both contain a point.
    bool contains(Vec2 p) const { return p.x >= x && p.x < x + w && p.y >= y && p.y < y + h; }
    friend bool operator==(const UiBox&, const UiBox&) = default;
};

// A scale-and-offset placement: canvas = local * scale + offset (no rotation on the canvas).
struct UiFrame {
    Vec2 scale{1, 1};
    Vec2 offset{0, 0};

    Vec2 apply(Vec2 p) const { return {p.x * scale.x + offset.x, p.y * scale.y + offset.y}; }
    UiBox apply(const UiBox& b) const {
        const Vec2 a = apply(Vec2{b.x, b.y}), c = apply(Vec2{b.right(), b.bottom()});
        return {std::min(a.x, c.x), std::min(a.y, c.y), std::fabs(c.x - a.x), std::fabs(c.y - a.y)};
    }
    // This placement after `inner`: first inner, then this.
    UiFrame after(const UiFrame& inner) const {
        return {{scale.x * inner.scale.x, scale.y * inner.scale.y},
                {scale.x * inner.offset.x + offset.x, scale.y * inner.offset.y + offset.y}};
    }
    // Scaling by `s` about the point `about`.
    static UiFrame scaledAbout(Vec2 about, Vec2 s) {
        return {s, {about.x * (1 - s.x), about.y * (1 - s.y)}};
    }
};

}  // namespace eng
