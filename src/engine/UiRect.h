#pragma once
// A widget's rectangle on the screen canvas (reference pixels, y down; see UiGeometry.h), placed
// inside its parent's rectangle: the nearest ancestor with a UiRect, else the whole canvas, whose
// width grows on screens wider than 16:9 while its height stays 720.
//   anchorMin/anchorMax: a box inside the parent, in 0..1 of its width and height from its top-left
//     corner. Equal anchors pin the rect to a point; apart, the rect stretches with the parent.
//   size: added to the anchor box's size (with pinned anchors, simply the size), in pixels; left
//     out of a scene file, 0 along a stretched axis and 100 along a pinned one.
//   position: moves the pivot away from its place in the anchor box, in pixels.
//   pivot: the point of the rect (0..1 from its top-left corner) that position places and that the
//     object's local scale shrinks towards.
// Scene files may give offsetMin/offsetMax (the distance of the rect's top-left and bottom-right
// corners from the anchor box's) instead of position and size.
// The object's local scale scales the rect about its pivot, and everything laid out inside it; its
// world position plays no part. shrinkToFit: where the rect is wider or taller than its parent's,
// it and everything inside it scale down evenly about its pivot until it fits (never up): a
// picture laid out for 1280x720 shown whole on a 4:3 screen.
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/UiGeometry.h"

namespace eng {

class UiRect : public Component {
public:
    static constexpr OwnKind<UiRect> kKind{ComponentKind::uiRect};
    UiRect() { addKind(kKind.kind); }
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 position{0, 0};
    Vec2 size{100, 100};
    bool shrinkToFit = false;

    // The rect in its parent's layout space, given the parent's rect in that space.
    UiBox layout(const UiBox& parent) const;
    // The pivot point of `laidOut` (a rect layout() returned).
    Vec2 pivotPoint(const UiBox& laidOut) const {
        return {laidOut.x + pivot.x * laidOut.w, laidOut.y + pivot.y * laidOut.h};
    }

    // The even scale (at most 1) that shrinkToFit gives `laidOut` inside `parent`; 1 without it.
    float fitScale(const UiBox& laidOut, const UiBox& parent) const;

    // Corner offsets from the anchor box, the other way to give position and size.
    Vec2 offsetMin() const { return {position.x - pivot.x * size.x, position.y - pivot.y * size.y}; }
    Vec2 offsetMax() const { return offsetMin() + size; }
    void setOffsets(Vec2 min, Vec2 max);

    std::string_view typeName() const override { return "UiRect"; }
    void load(const Json& desc, LoadContext& ctx) override;
    Json inspect() const override;
};

}  // namespace eng
