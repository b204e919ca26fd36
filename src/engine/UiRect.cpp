/*
 * Turns anchors, pivot, position and size into a box inside a parent box, and reads those settings
 * from scene data. Loading reduces both ways of describing a rect, position with size or corner
 * offsets, to the same two fields, so layout handles a single form. fitScale takes a box that
 * layout has produced and returns a factor only, leaving the box as it is.
 */
#include "engine/UiRect.h"

#include <algorithm>

#include "engine/SceneBuilder.h"
#include "engine/SceneFields.h"

namespace eng {

// A 100x100 rect with centred anchors and pivot in a 1280x720 parent has its pivot at 640,360 and
// its corner at 590,310.
UiBox UiRect::layout(const UiBox& parent) const {
    const float ax0 = parent.x + anchorMin.x * parent.w, ax1 = parent.x + anchorMax.x * parent.w;
    const float ay0 = parent.y + anchorMin.y * parent.h, ay1 = parent.y + anchorMax.y * parent.h;
    const float w = (ax1 - ax0) + size.x, h = (ay1 - ay0) + size.y;
    const float px = ax0 + (ax1 - ax0) * pivot.x + position.x;
    const float py = ay0 + (ay1 - ay0) * pivot.y + position.y;
    return {px - pivot.x * w, py - pivot.y * h, w, h};
}

float UiRect::fitScale(const UiBox& laidOut, const UiBox& parent) const {
    // A negative size on a stretched axis can leave no width or height, which must not reach the
    // divisions below.
    if (!shrinkToFit || laidOut.w <= 0 || laidOut.h <= 0) return 1.0f;
    // A 1280x720 rect in a 960x720 parent gets min(1, 0.75, 1) = 0.75.
    return std::min({1.0f, parent.w / laidOut.w, parent.h / laidOut.h});
}

void UiRect::setOffsets(Vec2 min, Vec2 max) {
    // Size comes first because the position is worked out from it.
    size = max - min;
    position = {min.x + pivot.x * size.x, min.y + pivot.y * size.y};
}

void UiRect::load(const Json& d, LoadContext&) {
    LoadContext::checkKeys(d, {"anchor", "anchorMin", "anchorMax", "pivot", "position", "size", "offsetMin", "offsetMax", "shrinkToFit"});
    if (d.contains("anchor") && (d.contains("anchorMin") || d.contains("anchorMax")))
        throw FieldError("anchor", "give either \"anchor\" or \"anchorMin\"/\"anchorMax\"");
    Vec2 anchor;
    if (d.contains("anchor")) {
        readField(d, "anchor", anchor);
        anchorMin = anchorMax = anchor;
    }
    readField(d, "anchorMin", anchorMin);
    readField(d, "anchorMax", anchorMax);
    // The pivot has to be read before the offsets, since setOffsets uses it.
    readField(d, "pivot", pivot);
    readField(d, "shrinkToFit", shrinkToFit);
    const bool byOffsets = d.contains("offsetMin") || d.contains("offsetMax");
    if (byOffsets) {
        if (d.contains("position") || d.contains("size"))
            throw FieldError(d.contains("position") ? "position" : "size",
                             "give either \"position\" and \"size\" or \"offsetMin\" and \"offsetMax\"");
        Vec2 min, max;
        readField(d, "offsetMin", min);
        readField(d, "offsetMax", max);
        setOffsets(min, max);
    } else {
        readField(d, "position", position);
        // Left out, the size is nothing along a stretched axis and 100 along a pinned one.
        if (!d.contains("size")) size = {anchorMin.x != anchorMax.x ? 0.0f : 100.0f, anchorMin.y != anchorMax.y ? 0.0f : 100.0f};
        readField(d, "size", size);
    }
}

Json UiRect::inspect() const {
    return {{"anchorMin", FieldCodec<Vec2>::write(anchorMin)}, {"anchorMax", FieldCodec<Vec2>::write(anchorMax)},
            {"pivot", FieldCodec<Vec2>::write(pivot)},         {"position", FieldCodec<Vec2>::write(position)},
            {"size", FieldCodec<Vec2>::write(size)},         {"shrinkToFit", shrinkToFit}};
}

}  // namespace eng
